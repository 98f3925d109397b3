#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "battle/StateGame.h"
#include "desktop/DesktopPlugin.h"
#include "platform/ui/Text.h"
#include "platform/scene/SceneManager.h"
#include "services/PrefsHelper.h"
#include "support/StartupFlow.h"

namespace {

using Stats = StateGame::Stats;

// A player who only touches the screen: the real buttons by name through the hit test, and the stick
// (held by the autopilot) in the battles. The game starts as the player starts it, with the desktop
// plugin's own script: ads load, show their overlay and finish it on their own.
class ScriptedPlayer : public ::testing::Test {
protected:
    ScriptedPlayer() {
        ::setenv("BROADSIDE_NO_BROWSER", "1", 1);
        FindPlayer::player.reset();
        world.emplace(bs::test::startupOptions());
    }
    ~ScriptedPlayer() override {
        world->releaseAxes();
        world.reset();
        ::unsetenv("BROADSIDE_NO_BROWSER");
        StateGame::OnStartLevel();
    }

    std::string scene() const { return bs::SceneManager::activeScene().name; }
    bool reach(const std::string& name, float seconds = 15.f) {
        return world->runUntil([&] { return scene() == name; }, seconds);
    }
    bool press(const std::string& path) {
        world->runFrames(2);
        return world->press(path);
    }
    int stored(const char* key) const { return PrefsHelper::GetInt(key, -1); }

    // Holds the stick with the autopilot until the battle is won; then lets go.
    bool winTheBattle() {
        bs::GameObject& pilot = world->create("Pilot");
        pilot.addComponent<Autopilot>();
        const bool won = world->runUntil([] { return StateGame::CurrentState != Stats::Game; }, 600.f) &&
                         StateGame::CurrentState == Stats::Win;
        world->engine().destroy(pilot);
        world->releaseAxes();
        return won;
    }

    bool adOnScreen() const {
        auto overlay = bs::test::pluginOf(*world)->ads().overlay();
        return overlay && !overlay->isClosed();
    }

    int playerMaxHealth() const {
        bs::Transform* ship = FindPlayer::Find();
        const auto* health = ship ? ship->gameObject().getComponent<BaseHealth>() : nullptr;
        return health ? health->MaxHealth : -1;
    }

    std::optional<bs::test::TestWorld> world;
};

TEST_F(ScriptedPlayer, PlaysLevelOneBanksItsScoreUpgradesTheShipAndTriplesTheSecondLevelsScoreWithAVideo) {
    ASSERT_TRUE(reach("Menu"));
    // A returning player with a little banked already, so that one level buys the first upgrade.
    PrefsHelper::SetInt("GlobalScore", 60);
    EXPECT_EQ(stored("LevelPlayer"), -1);

    ASSERT_TRUE(press("Canvas/PlayButton"));
    ASSERT_TRUE(reach("Game"));
    world->runFrames(3);
    const int baseHealth = playerMaxHealth();
    ASSERT_GT(baseHealth, 0);
    ASSERT_TRUE(winTheBattle()) << "level 1";
    ASSERT_TRUE(world->runUntil([&] { return world->find("Canvas/WinPanel") != nullptr; }, 1.f));
    const int firstScore = stored("CurrentScore");
    ASSERT_GT(firstScore, 0);

    ASSERT_TRUE(press("Canvas/WinPanel/TakeButton"));
    ASSERT_TRUE(reach("Menu"));
    EXPECT_EQ(stored("GlobalScore"), 60 + firstScore);
    EXPECT_EQ(stored("PassedLevel"), 1);
    world->runFrames(3);
    EXPECT_EQ(world->find("Canvas/LevelChooser/Number")->getComponent<bs::Text>()->text, "2");

    ASSERT_GE(60 + firstScore, 100) << "the first upgrade costs 100";
    ASSERT_TRUE(press("Canvas/UpgradePanel/UpgradeButton"));
    EXPECT_EQ(stored("LevelPlayer"), 1);
    const int afterPurchase = stored("GlobalScore");
    EXPECT_EQ(afterPurchase, 60 + firstScore - 100);

    ASSERT_TRUE(press("Canvas/PlayButton"));
    ASSERT_TRUE(reach("Game"));
    world->runFrames(3);
    EXPECT_EQ(stored("CurrentLevel"), 1) << "level 2";
    EXPECT_EQ(playerMaxHealth(), baseHealth + baseHealth / 5) << "the upgraded ship";

    ASSERT_TRUE(winTheBattle()) << "level 2";
    ASSERT_TRUE(world->runUntil([&] { return world->find("Canvas/WinPanel/GetButton") != nullptr; }, 10.f));
    const int secondScore = stored("CurrentScore");
    ASSERT_GT(secondScore, 0);
    // The win is an interstitial placement: the player waits for that ad to finish first.
    ASSERT_TRUE(world->runUntil([&] { return !adOnScreen(); }, 40.f));
    ASSERT_TRUE(press("Canvas/WinPanel/GetButton"));
    world->runFrames(2);
    auto overlay = bs::test::pluginOf(*world)->ads().overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->kind(), bs::DesktopAdKind::RewardedVideo);
    ASSERT_TRUE(world->runUntil([&] { return overlay->isClosed(); }, 40.f));
    EXPECT_TRUE(overlay->watchedToEnd());
    ASSERT_TRUE(reach("Menu", 5.f));
    EXPECT_EQ(stored("GlobalScore"), afterPurchase + 3 * secondScore);
    EXPECT_EQ(stored("PassedLevel"), 2);
    world->runFrames(3);
    EXPECT_EQ(world->find("Canvas/GlobalScore")->getComponent<bs::Text>()->text,
              std::to_string(afterPurchase + 3 * secondScore));
}

}  // namespace
