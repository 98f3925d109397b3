/*
 * Feeds one fuzzer input to both configuration readers in turn, first as build parameters and then
 * as project info, and traps when a reader reports a load whose values fall outside the permitted
 * lists. Results live in static members, so each check reads them right after its own ReadFinished
 * call and runs only when the loaded flag is set.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorConfigFiles.h"
#include "sdk/support/QuorProjectInfoInside.h"

using namespace QuorConfigsParser;

// Any text, read as either configuration file, must end accepted with valid values or rejected, and
// never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer runs once per process, so the first input silences the log for the
    // later ones too.
    static const bool muted = [] {
        bs::Log::setEchoToStderr(false);
        return true;
    }();
    (void)muted;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Static state outlives the call; without this reset, a flag or value left by the previous
    // input could decide the checks below.
    QuorConfigFiles::ResetState();
    QuorConfigFiles::ReadFinished(QuorConfigFiles::ConfigFile::BuildParams, true, text, "");
    if (QuorBuildParamsInside::_loaded) {
        if (QuorBuildParamsInside::bundle.empty() || QuorBuildParamsInside::payment.empty() ||
            !QuorConfigFiles::IsValid(QuorBuildParamsInside::build_type,
                                      QuorConfigFiles::validValuesBuildType)) {
            __builtin_trap();
        }
    }
    QuorConfigFiles::ReadFinished(QuorConfigFiles::ConfigFile::ProjectInfo, true, text, "");
    if (QuorProjectInfoInside::_loaded) {
        if (!QuorConfigFiles::IsValid(QuorProjectInfoInside::bannerMethod,
                                      QuorConfigFiles::validValuesBannerMethod) ||
            !QuorConfigFiles::IsValid(QuorProjectInfoInside::orientation,
                                      QuorConfigFiles::validValuesOrientation) ||
            !QuorConfigFiles::IsValid(QuorProjectInfoInside::bannerPosition.x,
                                      QuorConfigFiles::validValuesBannerPositionX)) {
            __builtin_trap();
        }
    }
    (void)QuorConfigFiles::GetQuorProjectInfo();
    bs::Application::clearQuitRequest();
    return 0;
}
