#include "app/Player.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "app/GameTypes.h"
#include "platform/setup/EngineSetup.h"

namespace bs {
namespace {

std::string defaultContentDir() {
    if (const char* env = std::getenv("BROADSIDE_CONTENT_DIR")) return env;
    // Installed next to the executable first, then the source tree it was built from.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "content";
        if (std::filesystem::exists(beside / "build.json")) return beside.string();
    }
    return BROADSIDE_DEFAULT_CONTENT_DIR;
}

bool parsePlatform(const std::string& s, RuntimePlatform& out) {
    const RuntimePlatform all[] = {RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer,
                                   RuntimePlatform::OSXPlayer,   RuntimePlatform::Android,
                                   RuntimePlatform::IPhonePlayer, RuntimePlatform::WSAPlayerX64,
                                   RuntimePlatform::WebGLPlayer, RuntimePlatform::LinuxEditor};
    for (RuntimePlatform p : all)
        if (s == runtimePlatformName(p)) {
            out = p;
            return true;
        }
    return false;
}

}  // namespace

bool Player::applyDeviceOverrides(const CommandLine& cmd) {
    if (cmd.deviceId) Application::setDeviceUniqueIdentifier(*cmd.deviceId);
    if (cmd.language) Application::setSystemLanguage(*cmd.language);
    if (cmd.platform) {
        RuntimePlatform p;
        if (!parsePlatform(*cmd.platform, p)) {
            Log::error("unknown platform kind " + *cmd.platform);
            return false;
        }
        Application::setPlatform(p);
    }
    if (cmd.editor) Application::setIsEditor(*cmd.editor);
    if (cmd.debugBuild) Application::setIsDebugBuild(*cmd.debugBuild);
    return true;
}

int Player::run(const CommandLine& cmd) {
    Engine::Config cfg;
    cfg.dataDir = cmd.dataDir;
    cfg.contentDir = cmd.contentDir.empty() ? defaultContentDir() : cmd.contentDir;
    cfg.seed = cmd.seedGiven ? cmd.seed : 0;
    registerGameTypes();
    auto engine = EngineSetup::start(cfg);
    Audio::start();
    if (!applyDeviceOverrides(cmd)) {
        EngineSetup::stop(engine);
        return 2;
    }
    Log::info("Broadside " + Application::version() + " (headless), data dir " + Application::dataDir() +
              ", seed " + std::to_string(cfg.seed));

    const std::string first = cmd.scene.empty() ? (SceneManager::buildList().empty() ? std::string()
                                                                                    : SceneManager::buildList()[0])
                                                : cmd.scene;
    if (first.empty() || !SceneManager::loadSceneNow(first)) {
        Log::error("cannot open the first scene \"" + first + "\"");
        EngineSetup::stop(engine);
        return 2;
    }
    Log::info("scene \"" + first + "\" loaded");

    const int frames = cmd.frames ? *cmd.frames
                                  : static_cast<int>((cmd.seconds ? *cmd.seconds : 10.f) / cmd.frameStep + 0.5f);
    int ran = 0;
    for (; ran < frames && !Application::quitRequested(); ++ran) engine->step(cmd.frameStep);
    engine->notifyQuit();
    Audio::shutdown();
    Log::info("ran " + std::to_string(ran) + " frames, " + std::to_string(Time::time()) + " s of game time; scene \"" +
              SceneManager::activeScene().name + "\"");
    EngineSetup::stop(engine);
    return 0;
}

}  // namespace bs
