/*
 * Starts, stops and restarts an engine around one test, and records the engine's log lines. Both
 * constructors end in startEngine(), which builds the engine from the stored options, so restart()
 * can run the same sequence again on the same data dir. The destructor stops the engine before it
 * removes a temporary dir. LogCapture works apart from that: it listens from construction to
 * destruction and answers queries from what it stored.
 */
#include "support/TestWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetup.h"

namespace bs::test {
namespace fs = std::filesystem;

std::string TestWorld::repositoryContentDir() {
    if (const char* env = std::getenv("BROADSIDE_CONTENT_DIR")) return env;
    return BROADSIDE_TEST_CONTENT_DIR;
}

TestWorld::TestWorld() : TestWorld(Options{}) {}

TestWorld::TestWorld(Options options) : options_(std::move(options)) {
    if (options_.contentDir.empty()) options_.contentDir = repositoryContentDir();
    if (options_.dataDir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "broadside-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and tmpl holds the
        // real path afterwards.
        if (!mkdtemp(tmpl.data())) std::abort();
        dataDir_ = tmpl;
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    startEngine();
}

void TestWorld::startEngine() {
    if (options_.freshProcess) options_.freshProcess();
    Engine::Config cfg;
    cfg.dataDir = dataDir_;
    cfg.contentDir = options_.contentDir;
    cfg.seed = options_.seed;
    cfg.fixedStep = options_.fixedStep;
    engine_ = EngineSetup::start(cfg);
    // Boot comes before the first scene, so that whatever it installs is in place when the scene
    // loads. A scene that fails to open is logged and the test goes on.
    if (options_.boot) booted_ = options_.boot(*engine_);
    if (!options_.firstScene.empty() && !SceneManager::loadSceneNow(options_.firstScene))
        Log::error("TestWorld: cannot open the first scene \"" + options_.firstScene + "\"");
}

void TestWorld::stopEngine() {
    EngineSetup::stop(engine_);
    booted_.reset();
}

TestWorld::~TestWorld() {
    stopEngine();
    if (ownsDataDir_) {
        // With ec a failed removal is reported instead of thrown; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void TestWorld::restart() {
    stopEngine();
    startEngine();
}

void TestWorld::setAxis(const std::string& name, float value) { Input::setAxisOverride(name, value); }
void TestWorld::releaseAxes() { Input::clearAxisOverrides(); }
bool TestWorld::press(const std::string& nameOrPath) { return Ui::press(nameOrPath); }

bool TestWorld::loadScene(const std::string& name) { return SceneManager::loadSceneNow(name); }

LogCapture::LogCapture() : previousEcho_(Log::echoToStderr()) {
    Log::messageReceived().subscribe(this, &LogCapture::onMessage);
    // Setting the variable turns the echo on whatever its value, even an empty one.
    Log::setEchoToStderr(std::getenv("BROADSIDE_TEST_LOG") != nullptr);
}

LogCapture::~LogCapture() {
    Log::messageReceived().unsubscribe(this, &LogCapture::onMessage);
    Log::setEchoToStderr(previousEcho_);
}

void LogCapture::onMessage(const std::string& message, const std::string&, LogType type) {
    // Both vectors grow together, so that errors() can pair lines_[i] with kinds_[i].
    lines_.push_back(message);
    kinds_.push_back(type);
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (kinds_[i] == LogType::Error || kinds_[i] == LogType::Exception) out.push_back(lines_[i]);
    return out;
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace bs::test
