/*
 * Walks a test world from the start-up scene through the loading scene to the menu, into a battle
 * and back, and checks what each passage leaves behind. The fixture's reach() runs the world until
 * a named scene is active and records the scenes on the way in a list that tests compare whole.
 * Each test builds its own world, so its options, plugin script and seed are settled before the
 * first frame. The parameterised suite at the end takes the same road with a plugin that is absent
 * or offers nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BattleReport.h"
#include "app/MatchOverlay.h"
#include "app/StartFlow.h"
#include "battle/StateGame.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/QuorEvents.h"
#include "services/CustomResourcesManager.h"
#include "support/StartupFlow.h"

namespace {

namespace fs = std::filesystem;
using SdkCore = QuorEvents::QuorEvents;
using Host = CustomCode::CustomResourcesManager;

std::string active() { return bs::SceneManager::activeScene().name; }

class StartupFlow : public ::testing::Test {
protected:
    // Runs until the scene is `name`, noting every scene shown on the way.
    bool reach(bs::test::TestWorld& world, const std::string& name, float seconds = 10.f) {
        // The predicate both records and decides. On a timeout the result is false and the list
        // still tells how far the road went.
        return world.runUntil(
            [&] {
                // Only the last entry is compared, so a scene that stays for a hundred frames is
                // noted once, while a later second visit to "loading" gets an entry of its own.
                if (seen.empty() || seen.back() != active()) seen.push_back(active());
                return active() == name;
            },
            seconds);
    }
    static bool play(bs::test::TestWorld& world) {
        // Gives a freshly loaded menu three frames before its button is looked up by path and
        // pressed.
        world.runFrames(3);
        return world.press("Canvas/PlayButton");
    }
    static int newScenes(const bs::test::TestWorld& world) {
        return bs::test::pluginOf(world)->ads().lifeCounts().newScene;
    }

    // As a fixture member it exists before the world a test body builds and outlives it, so errors
    // logged during start-up count too.
    bs::test::LogCapture log;
    std::vector<std::string> seen;
};

TEST_F(StartupFlow, FromTheStartUpSceneThroughLoadingToTheMenuAndFromItsPlayButtonToTheBattle) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(reach(world, "Menu"));
    ASSERT_TRUE(play(world));
    ASSERT_TRUE(reach(world, "Game"));
    // "loading" stands twice because both passages go through it; a direct jump or an extra scene
    // would change the list.
    EXPECT_EQ(seen, (std::vector<std::string>{"SceneCustomCode", "loading", "Menu", "loading", "Game"}));
    world.runSeconds(3.f);
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
    // The services came along.
    EXPECT_TRUE(Host::Instance && SdkCore::Instance);
    // The message is evaluated only when the check fails, so the first element is never read from
    // an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(StartupFlow, ThePluginsAnswersReachTheSdkCoreThroughTheEnginesMessages) {
    bs::test::TestWorld world(bs::test::startupOptions());
    int interstitialReady = 0, rewardedReady = 0;
    // Subscribed before reach() runs the world, so that answers arriving on the way to the menu
    // are counted as well.
    QuorEvents::Ad::Interstitial::Ready.subscribe(this, 1, [&] { ++interstitialReady; });
    QuorEvents::Ad::RewardedVideo::Ready.subscribe(this, 2, [&] { ++rewardedReady; });
    ASSERT_TRUE(reach(world, "Menu"));
    EXPECT_EQ(SdkCore::currentObjectName, "QuorEvents");
    world.runSeconds(4.f);
    // A lower bound, as an ad may report ready more than once in that time.
    EXPECT_GE(interstitialReady, 1);
    EXPECT_GE(rewardedReady, 1);
    EXPECT_TRUE(QuorEvents::Ad::Interstitial::IsReady());
    // The handlers refer to the two local counters, so they are removed, by the same owner and
    // key, before those go out of scope.
    QuorEvents::Ad::Interstitial::Ready.unsubscribe(this, 1);
    QuorEvents::Ad::RewardedVideo::Ready.unsubscribe(this, 2);
}

TEST_F(StartupFlow, TheLoadingSceneIsNoSceneChangeThatAsksForAnInterstitial) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(reach(world, "Menu"));
    // The project names "Menu" only: its arrival from the loading scene counts, the first scenes never do.
    EXPECT_EQ(newScenes(world), 1);
    // With no scene list every change would count; the loading scene's marker still keeps it out, so a
    // change of screens asks once.
    Host::Instance->quorEventsAutoInterstitialScenes = nullptr;
    // One frame runs with the host's list cleared; the core must then have no list either, or the
    // counts below would prove nothing.
    world.step();
    ASSERT_FALSE(SdkCore::Instance->autoInterstitialScenes);
    ASSERT_TRUE(play(world));
    ASSERT_TRUE(reach(world, "Game"));
    world.runFrames(2);
    // One for the first menu and one for the battle; had the loading scene counted, this would be
    // 3.
    EXPECT_EQ(newScenes(world), 2);
    bs::StartFlow::returnToMenu();
    ASSERT_TRUE(reach(world, "Menu"));
    world.runFrames(2);
    // The way back adds one again. Counting both loading scenes would have given 5.
    EXPECT_EQ(newScenes(world), 3);
}

TEST_F(StartupFlow, TheAutopilotEntersItsBattleFromTheMenuThroughTheLoaderAndWins) {
    bs::test::TestWorld::Options o = bs::test::startupOptions();
    // A fixed seed, because the test demands a win and not merely an end.
    o.seed = 5;
    bs::test::TestWorld world(o);
    bs::CommandLine cmd;
    cmd.autoplay = true;
    bs::StartFlow flow(world.engine(), cmd, false);
    // Nothing is pressed here: the flow has to get from the menu into the battle by itself, and
    // its report turns non-null on the way.
    ASSERT_TRUE(world.runUntil([&] { return flow.report() != nullptr; }, 10.f));
    EXPECT_EQ(active(), "Game");
    BattleReport& report = *flow.report();
    // Takes the report's text in place of its usual output; a tmpfile disappears when it is
    // closed.
    std::FILE* sink = std::tmpfile();
    report.out = sink;
    ASSERT_TRUE(world.runUntil([&] { return report.finished(); }, 400.f));
    EXPECT_EQ(report.summary().outcome, StateGame::Stats::Win);
    EXPECT_EQ(flow.battles(), 1);
    std::fclose(sink);
}

TEST_F(StartupFlow, AWonBattleLeadsBackToTheMenuThroughTheLoaderAndLeavesNoBandBehind) {
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(reach(world, "Menu"));
    bs::GameObject& band = world.create("Band");
    // The same band has to live through menu, battle and menu again, or the later checks would
    // find no heading simply because the object was gone.
    world.engine().dontDestroyOnLoad(band);
    band.addComponent<MatchOverlay>();
    EXPECT_EQ(MatchOverlay::heading(), nullptr) << "no band outside a battle";
    ASSERT_TRUE(play(world));
    ASSERT_TRUE(reach(world, "Game"));
    world.runFrames(2);
    EXPECT_EQ(MatchOverlay::heading(), nullptr) << "no band while the battle goes on";
    // Sets the outcome directly, so no fight has to be played out.
    StateGame::ChangeState(StateGame::Stats::Win);
    // The battle's own win panel takes the end over, after its half second of real time.
    ASSERT_TRUE(world.runUntil([&] { return world.press("Canvas/WinPanel/TakeButton"); }, 3.f));
    EXPECT_EQ(MatchOverlay::heading(), nullptr) << "the band gives way to the battle's panels";
    // Starts the list afresh in the battle, so that it shows the way back only, with "Game" as its
    // first entry.
    seen.clear();
    ASSERT_TRUE(reach(world, "Menu"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Game", "loading", "Menu"}));
    EXPECT_EQ(MatchOverlay::heading(), nullptr) << "the won battle's state does not follow into the menu";
}

// Ways the plugin side can fail to help: nothing behind the Java classes at all, or a plugin with no ad,
// no consent service and no connection. The road to the battle is the same.
struct SilentPluginCase {
    // Added to the failure messages, to tell which case broke.
    const char* what;
    bool plugin;
    // JSON text for the plugin; null writes no file and leaves the environment variable unset.
    const char* script;
};

// Joins the scene helpers of the fixture with gtest's parameter, so the cases use the same reach()
// and play().
class StartupWithoutAnswers : public StartupFlow, public ::testing::WithParamInterface<SilentPluginCase> {};

TEST_P(StartupWithoutAnswers, LeaveNoScreenStuck) {
    const SilentPluginCase& c = GetParam();
    // The process id keeps test processes that run side by side from sharing a file.
    const fs::path script = fs::temp_directory_path() / ("broadside-silent-plugin-" + std::to_string(::getpid()) + ".json");
    if (c.script) {
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the world starts.
        std::ofstream(script) << c.script;
        ::setenv("BROADSIDE_PLUGIN_SCRIPT", script.c_str(), 1);
    }
    {
        // The world has a block of its own, so it is torn down before the variable and the file
        // are removed below.
        bs::test::TestWorld world(bs::test::startupOptions("SceneCustomCode", c.plugin));
        ASSERT_TRUE(reach(world, "Menu")) << c.what;
        // Lingers here and again in the battle, so that a late failure of the plugin has time to
        // show as a stuck screen, a changed battle state or a stopped clock.
        world.runSeconds(5.f);
        ASSERT_TRUE(play(world)) << c.what;
        ASSERT_TRUE(reach(world, "Game")) << c.what;
        world.runSeconds(5.f);
        EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game) << c.what;
        EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f) << c.what;
        // The counterpart of the test with the default plugin, where an interstitial is ready
        // after four seconds in the menu.
        EXPECT_FALSE(QuorEvents::Ad::Interstitial::IsReady()) << c.what;
    }
    ::unsetenv("BROADSIDE_PLUGIN_SCRIPT");
    // With an error code, remove() does not throw, and the case without a script has no file to
    // remove.
    std::error_code ec;
    fs::remove(script, ec);
}

INSTANTIATE_TEST_SUITE_P(
    Plugin, StartupWithoutAnswers,
    ::testing::Values(SilentPluginCase{"no plugin behind the bridge", false, nullptr},
                      SilentPluginCase{"a plugin with nothing to offer", true,
                                       R"({"banner": {"available": false}, "interstitial": {"available": false},
                                           "rewardedVideo": {"available": false}, "policy": {"available": false},
                                           "internet": {"offline": true}})"}),
    [](const ::testing::TestParamInfo<SilentPluginCase>& info) {
        // Test names may not contain spaces, so the description cannot serve. The name depends on
        // the plugin flag alone: another case with the same flag needs a new rule here, as gtest
        // rejects duplicate names.
        return std::string(info.param.plugin ? "APluginWithNothingToOffer" : "NoPluginBehindTheBridge");
    });

}  // namespace
