#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "sdk/support/QuorBuildParams.h"
#include "sdk/support/QuorLogger.h"
#include "sdk/support/QuorProjectInfo.h"

namespace QuorConfigsParser {

// Reading and validation of the two configuration files, and the state they share: which files were
// accepted and the callbacks waiting for both. Needs no running engine; QuorParseJsonConfig is the
// component that fetches the texts at start-up.
//
// A broken required field logs its message as an error, asks the app to quit and ends that file's
// parse unaccepted. A value of the wrong JSON type (and an error while reading) is a reading error,
// reported as "File reading error! Message: " and the error's text, with a quit request as well.
class QuorConfigFiles {
public:
    enum class ConfigFile { BuildParams, ProjectInfo };

    // Switches the progress logs on.
    static bool printDebug;
    static bool projectInfoError;
    static bool buildParamsError;
    static QuorLogging::QuorLogger quorLogger;
    static bool parsingBuildParams;
    static bool parsingProjectInfo;
    // Set once both files are accepted.
    static bool isInit;
    // Callbacks waiting for both files; each runs once.
    static bs::Event<> Init;

    static const std::vector<std::string> validValuesBannerPositionX;
    static const std::vector<std::string> validValuesBannerPositionY;
    static const std::vector<std::string> validValuesBuildType;
    static const std::vector<std::string> validValuesBannerMethod;
    static const std::vector<std::string> validValuesOrientation;

    // Runs the callback at once when both files are accepted, else once when they are.
    static void isParseEnd(std::function<void()> callback);
    static std::optional<QuorBuildParams> GetQuorBuildParams();
    static std::optional<QuorProjectInfo> GetQuorProjectInfo();
    // Exact, case-sensitive membership.
    static bool IsValid(std::string_view element, const std::vector<std::string>& list);
    // Marks the configuration ready and runs the waiting callbacks once both files are accepted.
    static void EndInit();

    // Validates one file's text into its holder. Reading errors are thrown as std::runtime_error.
    static void ParseBuildParams(std::string_view text);
    static void ParseProjectInfo(std::string_view text);

    // The end of one reader: the file's text (or why it could not be read) is parsed and reported,
    // then EndInit runs.
    static void ReadFinished(ConfigFile file, bool readOk, std::string_view text, std::string_view readError);

    static std::string_view FileName(ConfigFile file);

    // Forgets both files, the flags and the waiting callbacks.
    static void ResetState();
};

}  // namespace QuorConfigsParser
