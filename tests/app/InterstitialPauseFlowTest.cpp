#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PluginScriptFile.h"
#include "app/StartFlow.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/PauseController.h"
#include "support/StartupFlow.h"

// The SDK's automatic pause, switched on as a project would switch it on through the start-up host,
// over the real road: an interstitial the desktop plugin shows while the game leaves the battle.
namespace {

using Host = CustomCode::CustomResourcesManager;

std::string active() { return bs::SceneManager::activeScene().name; }

TEST(InterstitialPauseFlow, AnAdShownAsTheBattleIsLeftFreezesEveryScreenAfterTheLoaderUntilItCloses) {
    // Only the call below shows one; it runs three seconds, longer than the way to the menu.
    bs::test::PluginScriptFile script(
        R"({"interstitial": {"readyDelay": 0.1, "minimumGap": 0, "countdown": 3.0, "showOnNewScene": false}})");
    bs::test::TestWorld world(bs::test::startupOptions());
    ASSERT_TRUE(Host::Instance);
    Host::Instance->quorEventsAutoPause = true;
    ASSERT_TRUE(world.runUntil([] { return active() == "Menu"; }, 10.f));
    world.runFrames(3);
    ASSERT_TRUE(world.press("Canvas/PlayButton"));
    ASSERT_TRUE(world.runUntil([] { return active() == "Game"; }, 10.f));
    ASSERT_TRUE(world.runUntil([] { return QuorEvents::Ad::Interstitial::IsReady(); }, 3.f));

    QuorEvents::Ad::Interstitial::Show();
    ASSERT_TRUE(world.runUntil([] { return QuorEvents::PauseController::needToPause; }, 1.f));
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.f);

    bs::StartFlow::returnToMenu();
    std::vector<std::string> seen;
    ASSERT_TRUE(world.runUntil(
        [&] {
            if (seen.empty() || seen.back() != active()) seen.push_back(active());
            return active() == "Menu";
        },
        2.5f))
        << "the loader's wait is real time, so a frozen game still gets through";
    EXPECT_EQ(seen, (std::vector<std::string>{"Game", "loading", "Menu"}));
    world.runFrames(2);
    ASSERT_NE(bs::test::pluginOf(world)->ads().overlay(), nullptr) << "the ad outlasts the way to the menu";
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.f) << "the menu is frozen again behind the ad";

    ASSERT_TRUE(world.runUntil([] { return !QuorEvents::PauseController::needToPause; }, 3.f));
    world.step();
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
    EXPECT_EQ(bs::test::pluginOf(world)->ads().overlay(), nullptr);
}

}  // namespace
