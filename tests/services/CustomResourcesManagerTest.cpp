/*
 * Runs the game's start-up in a test world and checks what the host does with it: reading the
 * configuration, making the services in order, pushing its settings to them each frame and moving
 * on to the next scene. A new world has not read its configuration when its constructor returns,
 * so a test changes host fields or static settings right there and then calls reach to play the
 * start-up. Tests that need other settings build a ContentWithConfig first and point the world's
 * content directory at it. The fixture's log and list of seen scenes collect the evidence that the
 * checks read afterwards.
 */
#include "services/CustomResourcesManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analytics/EventManager.h"
#include "platform/core/Application.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/support/QuorLoggerConsole.h"
#include "services/CustomQualitySetup.h"
#include "services/CustomResourcesManagerAssetBundles.h"
#include "support/StartupFlow.h"

namespace {

namespace fs = std::filesystem;
using CustomCode::CustomResourcesManager;
using Host = CustomResourcesManager;
using SdkCore = QuorEvents::QuorEvents;
using QuorLogging::QuorLoggerConsole;

// A file that cannot be opened gives an empty string; replaceOnce then reports the text it could
// not find.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes the first occurrence only. A missing text is recorded as a test failure, so a reworded
// configuration file cannot leave a case running on unedited settings. The ASSERT returns from
// this helper alone, and the caller goes on with the text unchanged.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The game's content with its own two configuration files: everything else is linked to the real tree.
struct ContentWithConfig {
    // Builds the directory in a fixed order: links to the real content, a real StreamingAssets
    // folder, links to its other files, and last the two edited configuration files. The edits
    // work on strings in memory, so the repository's files are only read.
    ContentWithConfig(const std::function<void(std::string&)>& editBuild,
                      const std::function<void(std::string&)>& editProject) {
        std::string pattern = (fs::temp_directory_path() / "broadside-config-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern holds the real directory name
        // only after this call.
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        const fs::path real = bs::test::TestWorld::repositoryContentDir();
        // StreamingAssets is left out because a link to it would make the files written below land
        // in the repository.
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "StreamingAssets") fs::create_directory_symlink(e.path(), dir / e.path().filename());
        const fs::path streaming = dir / "StreamingAssets";
        fs::create_directory(streaming);
        for (const auto& e : fs::directory_iterator(real / "StreamingAssets")) {
            const std::string name = e.path().filename().string();
            // Linking these two as well would make the output streams write through the links into
            // the real files.
            if (name == "quor_builds.txt" || name == "quor_project.txt") continue;
            fs::create_symlink(e.path(), streaming / name);
        }
        std::string build = readFile(real / "StreamingAssets/quor_builds.txt");
        std::string project = readFile(real / "StreamingAssets/quor_project.txt");
        editBuild(build);
        editProject(project);
        // The temporary streams close at the end of their statements, so both files are complete
        // before a world can read them.
        std::ofstream(streaming / "quor_builds.txt") << build;
        std::ofstream(streaming / "quor_project.txt") << project;
    }
    ~ContentWithConfig() {
        std::error_code ec;
        // remove_all deletes the links themselves and does not follow them, so the real content
        // stays. The error code overload keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(dir, ec);
    }
    // The world reads from this directory, so the content object has to be declared before the
    // world and thereby outlive it.
    fs::path dir;
};

// The edit for a configuration file that a case leaves as it is.
void keep(std::string&) {}

class HostTest : public ::testing::Test {
protected:
    static std::string active() { return bs::SceneManager::activeScene().name; }
    // Dereferences the static instance, so a world with a living host must exist.
    static Host& host() { return *Host::Instance; }
    static bool alive(const std::string& name) { return bs::Engine::current().find(name) != nullptr; }
    // Runs until the scene is `name`, noting every scene seen on the way.
    bool reach(bs::test::TestWorld& world, const std::string& name, float seconds = 10.f) {
        return world.runUntil(
            [&] {
                // A scene is added only when it differs from the last one noted, so one that lasts
                // many frames appears once. The list is kept between calls, which lets a test call
                // reach repeatedly.
                if (seen.empty() || seen.back() != active()) seen.push_back(active());
                return active() == name;
            },
            seconds);
    }

    // A fixture member, so it is already capturing when the test makes its world and start-up
    // begins to log.
    bs::test::LogCapture log;
    std::vector<std::string> seen;
};

TEST_F(HostTest, StartsTheServicesInOrderAndGoesThroughLoadingToTheMenu) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(Host::Instance);
    EXPECT_TRUE(host().gameObject().survivesSceneLoads());
    // The flags are up before the services run.
    EXPECT_TRUE(SdkCore::customCodeEnable && QuorLoggerConsole::customCodeEnable &&
                Countora::EventManager::customCodeEnable && CustomQualitySetup::CustomQualitySetup::customCodeEnable);
    EXPECT_FALSE(Host::isInit) << "the configuration is read on the first frame";

    ASSERT_TRUE(reach(world, "Menu"));
    EXPECT_EQ(seen, (std::vector<std::string>{"SceneCustomCode", "loading", "Menu"}));
    EXPECT_TRUE(Host::isInit);
    EXPECT_TRUE(QuorLoggerConsole::customCodeIsInit);
    EXPECT_FALSE(Host::isLoading);
    EXPECT_TRUE(log.contains("CustomResourceManager: Starts with plugins:\n"
                             "    Quor Configs Parser\n"
                             "    Custom Quality Setup\n"
                             "    Countora\n"
                             "    Quor Events\n"
                             "    Quor Logger"));
    // Four names against five in the log: the configuration parser is listed there but is not
    // among these classes.
    EXPECT_EQ(host().classes,
              (std::vector<std::string>{"CustomQualitySetup", "EventManager", "QuorEvents", "QuorLoggerConsole"}));

    // One of each pair is left, under its own name, and the console was made last.
    std::vector<std::string> services;
    for (const auto& go : world.engine().allObjects()) {
        // The engine's list can still hold objects that were destroyed, and those must not count
        // as a second service.
        if (!go->alive()) continue;
        for (const std::string n : {"QuorConfigsParser", "CustomQualitySetup", "Countora", "QuorEvents", "QuorLogger"}) {
            // Names are gathered in the order of the engine's list, so the comparison below checks
            // the order as well as the number; a leftover duplicate would show up as an extra
            // entry.
            if (go->name() == n) services.push_back(n);
            EXPECT_NE(go->name(), n + "(Clone)");
        }
    }
    EXPECT_EQ(services, (std::vector<std::string>{"QuorConfigsParser", "CustomQualitySetup", "Countora",
                                                  "QuorEvents", "QuorLogger"}));
    ASSERT_TRUE(SdkCore::Instance);
    EXPECT_EQ(host().quorEventsGO.get(), &SdkCore::Instance->gameObject());
    EXPECT_TRUE(Countora::EventManager::Instance);
    EXPECT_TRUE(QuorLoggerConsole::Instance);
    // The message is evaluated only when the check fails, so an empty list is not indexed.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(HostTest, PushesItsSettingsEveryFrameAndKeepsTheInterstitialDelayToItself) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(reach(world, "Menu"));
    ASSERT_TRUE(SdkCore::Instance);
    // The project file names "Menu"; the host's list is the very list the SDK core takes.
    ASSERT_TRUE(host().quorEventsAutoInterstitialScenes);
    ASSERT_EQ(host().quorEventsAutoInterstitialScenes->size(), 1u);
    EXPECT_EQ(host().quorEventsAutoInterstitialScenes->front().name, "Menu");
    // These compare shared pointers, so an equal copy of the list would not pass.
    EXPECT_EQ(SdkCore::ccAutoInterstitialScenes, host().quorEventsAutoInterstitialScenes);
    EXPECT_EQ(SdkCore::Instance->autoInterstitialScenes, host().quorEventsAutoInterstitialScenes);

    // One setting to follow: change sets the host's field, overwrite puts a different value into
    // the service's static setting, and pushed tells whether the host's value has arrived.
    struct Case {
        const char* what;
        std::function<void(Host&)> change;
        std::function<void()> overwrite;
        std::function<bool()> pushed;
    };
    // Each overwrite differs from its change, for example font size 1 against 31, so pushed can
    // hold again only if the host has written once more.
    const Case cases[] = {
        {"cross ad", [](Host& h) { h.quorEventsCrossAd = true; }, [] { SdkCore::ccCrossAd = false; },
         [] { return SdkCore::ccCrossAd && SdkCore::Instance->CrossAd; }},
        {"ad at start", [](Host& h) { h.quorEventsAdAtStart = false; }, [] { SdkCore::ccAdAtStart = true; },
         [] { return !SdkCore::ccAdAtStart && !SdkCore::Instance->AdAtStart; }},
        {"start screen opacity", [](Host& h) { h.quorEventsStartScreenOpacity = 0.5f; },
         [] { SdkCore::ccStartScreenOpacity = 1; },
         [] { return SdkCore::ccStartScreenOpacity == 0.5f && SdkCore::Instance->StartScreenOpacity == 0.5f; }},
        {"auto pause", [](Host& h) { h.quorEventsAutoPause = true; }, [] { SdkCore::ccAutoPause = false; },
         [] { return SdkCore::ccAutoPause && SdkCore::Instance->AutoPause; }},
        {"auto interstitial", [](Host& h) { h.quorEventsAutoInterstitial = false; },
         [] { SdkCore::ccAutoInterstitial = true; },
         [] { return !SdkCore::ccAutoInterstitial && !SdkCore::Instance->AutoInterstitial; }},
        {"SDK debug mode", [](Host& h) { h.quorEventsDebugMode = true; }, [] { SdkCore::ccDebugMode = false; },
         [] { return SdkCore::ccDebugMode && QuorEvents::NativeBridge::GetDebugMode(); }},
        {"analytics debug mode", [](Host& h) { h.countoraDebugMode = true; },
         [] { Countora::EventManager::ccDebugMode = false; },
         [] { return Countora::EventManager::ccDebugMode && Countora::EventManager::Instance->DebugMode; }},
        {"console font", [](Host& h) { h.consoleFontSize = 31; }, [] { QuorLoggerConsole::ccFontSize = 1; },
         [] { return QuorLoggerConsole::ccFontSize == 31 && QuorLoggerConsole::Instance->fontSize == 31; }},
        {"console key", [](Host& h) { h.consoleToggleKey = bs::KeyCode::F1; },
         [] { QuorLoggerConsole::ccToggleKey = bs::KeyCode::None; },
         [] { return QuorLoggerConsole::Instance->toggleKey == bs::KeyCode::F1; }},
        {"console shake", [](Host& h) { h.consoleShakeAcceleration = 9; },
         [] { QuorLoggerConsole::ccShakeAcceleration = 0; },
         [] { return QuorLoggerConsole::Instance->shakeAcceleration == 9.f; }},
        {"console on", [](Host& h) { h.enableLogConsole = true; }, [] { QuorLoggerConsole::ccEnableConsole = false; },
         [] { return QuorLoggerConsole::Instance->enableConsole; }},
        {"quality custom mode", [](Host& h) { h.cqsCustomMode = true; },
         [] { CustomQualitySetup::CustomQualitySetup::ccCustomMode = false; },
         [] { return CustomQualitySetup::CustomQualitySetup::ccCustomMode; }},
        {"bundle next scene", [](Host& h) { h.assetBundlesNextSceneName = "Game"; },
         [] { CustomCode::CustomResourcesManagerAssetBundles::nextSceneName = "other"; },
         [] { return CustomCode::CustomResourcesManagerAssetBundles::nextSceneName == "Game"; }},
    };
    // The cases share one world and nothing is reset between them, so earlier changes stay in
    // force while later ones run.
    for (const Case& c : cases) {
        c.change(host());
        // The second frame allows for a service that copies its static setting before the host has
        // written it in the same frame.
        world.runFrames(2);
        EXPECT_TRUE(c.pushed()) << c.what;
        // Whatever else writes the setting, the host's value is back on the next frame.
        c.overwrite();
        world.runFrames(2);
        EXPECT_TRUE(c.pushed()) << c.what << " after an outside write";
    }
    // The one setting here that is not passed on: the host's field says 5 and the SDK core keeps
    // 60.
    host().quorEventsInterstitialDelay = 5;
    world.runFrames(2);
    EXPECT_EQ(SdkCore::ccInterstitialDelay, 60);
    // A new, empty list shows that the host hands over whichever list it holds now, not the one
    // from start-up. A single step is enough because only the static setting is checked.
    auto other = std::make_shared<SdkCore::AutoInterstitialScene::List>();
    host().quorEventsAutoInterstitialScenes = other;
    world.step();
    EXPECT_EQ(SdkCore::ccAutoInterstitialScenes, other);
}

// One row of the configuration test: the edits for the two files, the value the scene's own menu
// switch has before the file is read, and the checks made once the menu scene is reached.
struct ConfigCase {
    const char* what;
    std::function<void(std::string&)> build, project;
    bool sceneDebugMenu;
    std::function<void(Host&)> check;
};

class HostConfigTest : public HostTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(HostConfigTest, SettingsComeFromTheProjectFile) {
    const ConfigCase& c = GetParam();
    ContentWithConfig content(c.build, c.project);
    bs::test::TestWorld::Options o = bs::test::startupOptions();
    o.contentDir = content.dir.string();
    bs::test::TestWorld world(o);
    // Set between making the world and its first frame, so the project file still has its chance
    // to override the value or leave it alone.
    host().debugMenu = c.sceneDebugMenu;
    ASSERT_TRUE(reach(world, "Menu")) << c.what;
    c.check(host());
}

// All rows keep the build file and differ in the project file. Where the file decides about the
// menu, the scene's switch starts at the opposite value: true has to become false in the first
// row, and false has to become true in the second.
INSTANTIATE_TEST_SUITE_P(
    Project, HostConfigTest,
    ::testing::Values(
        ConfigCase{"custom_code_debug False hides the menu the scene shows", keep, keep, true, [](Host& h) { EXPECT_FALSE(h.debugMenu); }},
        ConfigCase{"custom_code_debug true shows it", keep,
                   [](std::string& p) { replaceOnce(p, "\"custom_code_debug\": false", "\"custom_code_debug\": true"); },
                   false, [](Host& h) { EXPECT_TRUE(h.debugMenu); }},
        ConfigCase{"no custom_code_debug keeps the scene's switch", keep,
                   [](std::string& p) { replaceOnce(p, "\"custom_code_debug\": false,", ""); }, true,
                   [](Host& h) { EXPECT_TRUE(h.debugMenu); }},
        ConfigCase{"debug mode for the SDK by its name", keep,
                   [](std::string& p) {
                       replaceOnce(p, "\"debug_mode_for_plugins\": []", "\"debug_mode_for_plugins\": [\"QuorEvents\"]");
                   },
                   false,
                   [](Host& h) {
                       EXPECT_TRUE(h.quorEventsDebugMode);
                       EXPECT_FALSE(h.countoraDebugMode);
                       // Asks the native bridge too, which shows that the setting went further
                       // than the host's field.
                       EXPECT_TRUE(QuorEvents::NativeBridge::GetDebugMode());
                   }},
        ConfigCase{"debug mode for the analytics, any letter case", keep,
                   [](std::string& p) {
                       replaceOnce(p, "\"debug_mode_for_plugins\": []", "\"debug_mode_for_plugins\": [\"countora\"]");
                   },
                   false,
                   [](Host& h) {
                       EXPECT_TRUE(h.countoraDebugMode);
                       EXPECT_FALSE(h.quorEventsDebugMode);
                   }},
        ConfigCase{"a plugin name that matches no field changes nothing", keep,
                   [](std::string& p) {
                       // The second name resembles the field consoleFontSize, which has to keep
                       // its 25.
                       replaceOnce(p, "\"debug_mode_for_plugins\": []",
                                   "\"debug_mode_for_plugins\": [\"Nothing\", \"consoleFont\"]");
                   },
                   false,
                   [](Host& h) {
                       EXPECT_FALSE(h.countoraDebugMode);
                       EXPECT_FALSE(h.quorEventsDebugMode);
                       EXPECT_FALSE(h.debugMenu);
                       EXPECT_EQ(h.consoleFontSize, 25);
                   }},
        ConfigCase{"ads switches and opacity", keep,
                   [](std::string& p) {
                       replaceOnce(p, "\"cross_ad\": false", "\"cross_ad\": true");
                       replaceOnce(p, "\"advertising_at_the_start\": true", "\"advertising_at_the_start\": false");
                       replaceOnce(p, "\"start_screen_opacity\": 0.95", "\"start_screen_opacity\": 0.5");
                   },
                   false,
                   [](Host& h) {
                       EXPECT_TRUE(h.quorEventsCrossAd);
                       EXPECT_FALSE(h.quorEventsAdAtStart);
                       EXPECT_FLOAT_EQ(h.quorEventsStartScreenOpacity, 0.5f);
                   }},
        ConfigCase{"automatic interstitials off leave the scene list alone", keep,
                   [](std::string& p) {
                       replaceOnce(p, "\"disable_auto_interstitial\": false", "\"disable_auto_interstitial\": true");
                   },
                   false,
                   [](Host& h) {
                       EXPECT_FALSE(h.quorEventsAutoInterstitial);
                       // With the automatic interstitials disabled the list stays unset, while the
                       // unedited file gives a list with the scene "Menu".
                       EXPECT_FALSE(h.quorEventsAutoInterstitialScenes);
                       ASSERT_TRUE(SdkCore::Instance);
                       EXPECT_FALSE(SdkCore::Instance->AutoInterstitial);
                   }},
        ConfigCase{"any console text switches the console on", keep,
                   [](std::string& p) {
                       // The new key is attached to an existing entry because replaceOnce needs a
                       // text to hold on to. Its value "no" shows that the content of the text is
                       // not interpreted.
                       replaceOnce(p, "\"event-console\": false", "\"event-console\": false, \"enable_quorlogger_console\": \"no\"");
                   },
                   false,
                   [](Host& h) {
                       EXPECT_TRUE(h.enableLogConsole);
                       ASSERT_TRUE(QuorLoggerConsole::Instance);
                       // The console is not just enabled but already showing.
                       EXPECT_TRUE(QuorLoggerConsole::Instance->visible);
                   }}));

TEST_F(HostTest, AnEventConsoleTestBuildStartsTheAppAFifthOfASecondLater) {
    // Both edits belong together: the build type becomes "test" and the event console is switched
    // on.
    ContentWithConfig content(
        [](std::string& b) { replaceOnce(b, "\"build_type\": \"release\"", "\"build_type\": \"test\""); },
        [](std::string& p) { replaceOnce(p, "\"event-console\": false", "\"event-console\": true"); });
    bs::test::TestWorld::Options o = bs::test::startupOptions();
    o.contentDir = content.dir.string();
    // Steps of 0.05 s put the delay of 0.2 s between the two checks: three frames make 0.15 s, and
    // four more make 0.35 s.
    o.frameStep = 0.05f;
    bs::test::TestWorld world(o);
    world.runFrames(3);
    // The script loading has begun but start-up has not finished, so the host is still in its
    // first scene.
    EXPECT_TRUE(Host::isLoadScript);
    EXPECT_FALSE(Host::isInit);
    EXPECT_EQ(active(), "SceneCustomCode");
    world.runFrames(4);
    EXPECT_TRUE(Host::isInit);
    EXPECT_TRUE(reach(world, "Menu"));
}

TEST_F(HostTest, ABrokenConfigurationFileLogsItsErrorAsksToQuitAndStartsNothing) {
    ContentWithConfig content(
        [](std::string& b) { replaceOnce(b, "\"build_type\": \"release\"", "\"build_type\": \"Release\""); }, keep);
    bs::test::TestWorld::Options o = bs::test::startupOptions();
    o.contentDir = content.dir.string();
    bs::test::TestWorld world(o);
    // A fixed time is run because no scene change will come to wait for; two seconds give a
    // wrongly continued start-up room to show itself.
    world.runSeconds(2.f);
    EXPECT_TRUE(log.contains("quor_builds.txt: build_params: build_type field has invalid value!"));
    EXPECT_TRUE(bs::Application::quitRequested());
    EXPECT_EQ(active(), "SceneCustomCode");
    EXPECT_FALSE(Host::isInit);
    EXPECT_FALSE(SdkCore::Instance);
    EXPECT_FALSE(log.contains("Starts with plugins"));
}

TEST_F(HostTest, APaymentTheSdkDoesNotAdmitLeavesItOutAndTheGameGoesOn) {
    bs::test::TestWorld world(bs::test::startupOptions());
    // Replaced after the world is made but before start-up creates the services, so the SDK core
    // is turned away while the others go through.
    SdkCore::PERMISSION_PAYMENT = {"huawei"};
    ASSERT_TRUE(reach(world, "Menu"));
    EXPECT_FALSE(SdkCore::Instance);
    EXPECT_FALSE(alive("QuorEvents"));
    EXPECT_FALSE(host().quorEventsGO);
    EXPECT_TRUE(Countora::EventManager::Instance) << "the analytics admits every payment";
    world.runFrames(3);
    ASSERT_NE(bs::test::pluginOf(world), nullptr);
    // Without the SDK core the plugin is not told about the new scene, so its count stays at zero.
    EXPECT_EQ(bs::test::pluginOf(world)->ads().lifeCounts().newScene, 0);
    // The menu's play button still has to lead into the game without the SDK.
    ASSERT_TRUE(world.press("Canvas/PlayButton"));
    EXPECT_TRUE(reach(world, "Game"));
}

TEST_F(HostTest, ASecondHostRemovesItsOwnObject) {
    bs::test::TestWorld world(bs::test::startupOptions());
    Host& first = host();
    bs::GameObject& other = world.create("SecondHost");
    // The reference turns false once the object is destroyed, so it can be tested after the object
    // itself is gone.
    const bs::Ref<bs::GameObject> second(&other);
    other.addComponent<Host>();
    // No frame is run in between: the second host removes its object while it is being added.
    EXPECT_FALSE(second);
    EXPECT_EQ(Host::Instance.get(), &first);
    // A single parser means the second host left before making services of its own.
    EXPECT_EQ(world.engine().findObjectsOfType<QuorConfigsParser::QuorParseJsonConfig>().size(), 1u);
}

TEST_F(HostTest, CallbacksWaitForTheEndOfStartUpOrRunAtOnce) {
    bs::test::TestWorld world(bs::test::startupOptions());
    int early = 0, late = 0;
    // Registered while isInit is still false, so it has to be held until start-up ends.
    Host::isInitPlugin([&] { ++early; });
    EXPECT_EQ(early, 0);
    ASSERT_TRUE(reach(world, "Menu"));
    EXPECT_EQ(early, 1);
    // Start-up is over, so this one runs inside the call, without waiting for a frame.
    Host::isInitPlugin([&] { ++late; });
    EXPECT_EQ(late, 1);
    // Further frames must not run the stored callback a second time.
    world.runFrames(3);
    EXPECT_EQ(early, 1);
}

TEST_F(HostTest, TheInactiveMessageReachesThePlugin) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(reach(world, "Menu"));
    // The message is addressed by object name and method name, so renaming either the host's
    // object or its method breaks this path.
    world.engine().postMessage("CustomResourcesManager", "OnApplicationInactive", "");
    world.step();
    EXPECT_EQ(bs::test::pluginOf(world)->ads().lifeCounts().applicationInactive, 1);
}

TEST_F(HostTest, WithAssetBundlesTheBundleLoaderOpensItsOwnNextScene) {
    bs::test::TestWorld world(bs::test::startupOptions());
    // Set before the first frame so that start-up takes the bundle route.
    host().enableAssetBundles = true;
    host().assetBundlesNextSceneName = "Menu";
    // The bundle is copied into the cache by a worker: give it wall-clock time between frames.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With no time of its own, reach checks and notes the current scene, while the loop does the
    // stepping and the waiting.
    while (!reach(world, "Menu", 0.f) && std::chrono::steady_clock::now() < until) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(active(), "Menu");
    EXPECT_TRUE(log.contains("CustomResourceManager: AssetBundle successfully cached"));
    // The "loading" scene is missing from the list, so the bundle route goes straight to the scene
    // it was given.
    EXPECT_EQ(seen, (std::vector<std::string>{"SceneCustomCode", "Menu"}));
    EXPECT_EQ(CustomCode::CustomResourcesManagerAssetBundles::nextSceneName, "Menu");
}

TEST_F(HostTest, ServicesSwitchedOffAreNotMade) {
    bs::test::TestWorld world(bs::test::startupOptions());
    // Switched off before the first frame; by the time the menu is reached the services would
    // already exist.
    host().enableQuorLogger = false;
    host().enableCountora = false;
    ASSERT_TRUE(reach(world, "Menu"));
    EXPECT_FALSE(alive("QuorLogger"));
    EXPECT_FALSE(alive("Countora"));
    EXPECT_TRUE(alive("QuorEvents"));
    // Quor Events follows directly on Custom Quality Setup here, so the entry that was switched
    // off leaves no gap in the list.
    EXPECT_TRUE(log.contains("Starts with plugins:\n    Quor Configs Parser\n    Custom Quality Setup\n    Quor Events"));
    // The leading spaces tie the check to an entry of the plugin list rather than to the name
    // anywhere in the log.
    EXPECT_FALSE(log.contains("    Quor Logger"));
}

}  // namespace
