/*
 * Runs the program from a parsed command line to an exit code. Player::run registers the types,
 * starts the engine and audio, applies the device overrides and installs the plugin host, then
 * takes one of three paths: a window, an autopilot battle, or a plain headless run of one scene.
 * The headless paths advance the engine by a fixed step, so their limits count game time and not
 * real time. Each path stops the engine before it returns.
 */
#include "app/Player.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "app/GameTypes.h"
#include "app/PluginHost.h"
#include "app/StartFlow.h"
#include "app/WindowHost.h"
#include "services/PrefsHelper.h"
#include "platform/setup/EngineSetup.h"

namespace bs {
namespace {

// The environment variable wins whenever it is set, without a check of the folder. The folder
// beside the executable is used only if it holds build.json; where /proc/self/exe cannot be read,
// ec is set and the built-in path is returned.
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

// Compares with the exact text of runtimePlatformName and leaves out untouched when nothing
// matches.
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

// Only options that were given are applied, so "--editor 0" sets the flag to false while leaving
// the option out keeps the engine's value. On an unknown platform the identifier and language are
// already set; run then stops the engine and exits with 2.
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

int Player::autoplay(Engine& engine, const CommandLine& cmd) {
    // Stored before StartFlow begins, so code run by the flow that reads this entry finds the
    // requested level.
    if (cmd.level) PrefsHelper::SetInt("CurrentLevel", *cmd.level);
    CommandLine autoCmd = cmd;
    // Set here because run also comes this way without --autoplay, when no window could be opened.
    autoCmd.autoplay = true;
    StartFlow flow(engine, autoCmd, false);
    if (!flow.begin()) return 2;
    const float limit = cmd.seconds ? *cmd.seconds : 900.f;
    // Adding 0.5 rounds to the nearest frame. 900 s at 1/60 s comes out slightly below 54000 in
    // float, and plain truncation would lose a frame.
    const int maxFrames = cmd.frames ? *cmd.frames : static_cast<int>(limit / cmd.frameStep + 0.5f);
    // Below zero means the battle has not finished yet; afterwards it counts down the remaining
    // frames.
    int afterEnd = -1;
    for (int i = 0; i < maxFrames && !Application::quitRequested(); ++i) {
        engine.step(cmd.frameStep);
        BattleReport* report = flow.report();
        // A moment more after the end, so the last awards and the stored entries are reported.
        if (report && report->finished() && afterEnd < 0) afterEnd = static_cast<int>(1.f / cmd.frameStep);
        // The count drops already in the frame that sets it: with a step of 0.25 it starts at 4,
        // becomes 3 at once, and three more steps follow.
        if (afterEnd > 0 && --afterEnd == 0) break;
    }
    BattleReport* report = flow.report();
    if (!report) {
        Log::error("the battle scene \"" + flow.battleScene() + "\" was never reached (scene \"" +
                   SceneManager::activeScene().name + "\")");
        return 2;
    }
    report->printSummary();
    // The default case covers a run that hit the frame limit, or was asked to quit, before a win
    // or a loss.
    switch (report->summary().outcome) {
        case StateGame::Stats::Win: return 0;
        case StateGame::Stats::Lose: return 3;
        default: return 4;
    }
}

int Player::run(const CommandLine& cmd) {
    Engine::Config cfg;
    cfg.dataDir = cmd.dataDir;
    cfg.contentDir = cmd.contentDir.empty() ? defaultContentDir() : cmd.contentDir;
    cfg.seed = cmd.seedGiven ? cmd.seed : 0;
    // Types have to be known before the engine starts, as content files refer to them by name.
    registerGameTypes();
    auto engine = EngineSetup::start(cfg);
    Audio::start();
    if (!applyDeviceOverrides(cmd)) {
        EngineSetup::stop(engine);
        return 2;
    }
    // Headless, the plugin's ad overlays close on their own and consent comes from its script; a window
    // (WindowHost::open) hands both to the player unless the autopilot plays.
    std::unique_ptr<PluginHost> plugin = PluginHost::install(*engine, true);
    // From here on each return comes after EngineSetup::stop, so the plugin host outlives the
    // running engine, as its class requires.
    if (!cmd.headless) {
        if (auto host = WindowHost::open(*engine, cmd)) {
            Log::info("Broadside " + Application::version() + ", data dir " + Application::dataDir() + ", seed " +
                      std::to_string(cfg.seed));
            const int code = host->run(cmd);
            engine->notifyQuit();
            Audio::shutdown();
            // The renderer's GL objects go with the engine, while the window's context still exists.
            EngineSetup::stop(engine);
            host.reset();
            return code;
        }
        // A screenshot has no headless substitute, so this case ends the run instead of falling
        // back to the autopilot.
        if (!cmd.screenshot.empty()) {
            Log::error("cannot take a screenshot without a window");
            Audio::shutdown();
            EngineSetup::stop(engine);
            return 1;
        }
        Log::warning("cannot open a window: playing headless with the autopilot instead");
    }
    Log::info("Broadside " + Application::version() + " (headless), data dir " + Application::dataDir() +
              ", seed " + std::to_string(cfg.seed));

    // The second condition is true only after a window failed to open; --headless alone goes on to
    // the plain run below.
    if (cmd.autoplay || !cmd.headless) {
        const int code = autoplay(*engine, cmd);
        engine->notifyQuit();
        Audio::shutdown();
        EngineSetup::stop(engine);
        return code;
    }

    // --scene wins over the first entry of the build list. With neither, the name stays empty and
    // the run ends with 2.
    const std::string first = cmd.scene.empty() ? (SceneManager::buildList().empty() ? std::string()
                                                                                    : SceneManager::buildList()[0])
                                                : cmd.scene;
    if (first.empty() || !SceneManager::loadSceneNow(first)) {
        Log::error("cannot open the first scene \"" + first + "\"");
        EngineSetup::stop(engine);
        return 2;
    }
    Log::info("scene \"" + first + "\" loaded");

    // Without --frames or --seconds the run lasts 10 s of game time, which is 600 frames at the
    // default step.
    const int frames = cmd.frames ? *cmd.frames
                                  : static_cast<int>((cmd.seconds ? *cmd.seconds : 10.f) / cmd.frameStep + 0.5f);
    int ran = 0;
    for (; ran < frames && !Application::quitRequested(); ++ran) engine->step(cmd.frameStep);
    engine->notifyQuit();
    Audio::shutdown();
    Log::info("ran " + std::to_string(ran) + " frames, " + std::to_string(Time::time()) + " s of game time; scene \"" +
              SceneManager::activeScene().name + "\"");
    EngineSetup::stop(engine);
    // A run ended by a failure (a broken configuration file) is not a success.
    return Application::quitStatus();
}

}  // namespace bs
