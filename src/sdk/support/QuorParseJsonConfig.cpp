/*
 * Keeps one config reader alive across scenes and starts a routine per config file, which obtains
 * the text by request or from disk and passes it to ReadFinished.
 */
#include "sdk/support/QuorParseJsonConfig.h"

#include "platform/core/Engine.h"
#include "platform/net/StreamingData.h"

namespace QuorConfigsParser {

bs::Ref<QuorParseJsonConfig> QuorParseJsonConfig::instance;

void QuorParseJsonConfig::start() {
    if (instance) {
        // The return matters as much as the destroy: without it the duplicate would take over
        // instance and start both reads again.
        bs::destroy(gameObject());
        return;
    }
    instance = this;
    bs::Engine::current().dontDestroyOnLoad(gameObject());
    startRoutine(Read(ConfigFile::BuildParams));
    startRoutine(Read(ConfigFile::ProjectInfo));
}

// Success and failure both end in ReadFinished, on either path. The request is a local of the
// coroutine, so the lambda's reference to it stays valid while the routine is suspended.
bs::Routine QuorParseJsonConfig::Read(ConfigFile file) {
    (file == ConfigFile::BuildParams ? parsingBuildParams : parsingProjectInfo) = true;
    const std::string path = bs::StreamingData::locate(FileName(file));
    if (bs::StreamingData::isLocator(path)) {
        bs::HttpRequest request = bs::StreamingData::readAsync(path);
        // A named awaiter: g++ 12 may destroy temporaries of a co_await expression twice.
        bs::WaitAwaiter fetched = bs::Wait::until([&request] { return request.isDone(); });
        co_await fetched;
        const bs::StreamingData::ReadResult result = bs::StreamingData::toReadResult(request.wait());
        ReadFinished(file, result.ok, result.data, result.error);
    } else {
        const bs::StreamingData::ReadResult result = bs::StreamingData::readFile(path);
        ReadFinished(file, result.ok, result.data, result.error);
    }
}

}  // namespace QuorConfigsParser
