/*
 * Loads the real Game scene and checks that its parts work together: the state at the start, the
 * blocks, islands and water laid around the ship, the bots that arrive, and what a sunk bot does
 * to score and bar. Objects are found by type or by their path in the scene, so renaming or moving
 * them there breaks these tests. Levels are stored before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldTestSupport.h"
#include "battle/BaseHealth.h"
#include "battle/ProgressController.h"
#include "battle/ScoreController.h"
#include "battle/ScoresForBot.h"
#include "battle/SpawnBots.h"
#include "battle/SpawnIsles.h"
#include "battle/SpawnWater.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/PrefsHelper.h"

namespace {

using Types = TypeObject::Types;

class GameSceneTest : public ::testing::Test {
protected:
    // The world and the log already exist when this body runs, but no scene is loaded yet, so the
    // battle starts from reset state.
    GameSceneTest() { worldtest::resetBattle(); }
    bs::test::TestWorld world;
    bs::test::LogCapture log;
};

TEST_F(GameSceneTest, TheBattleStartsWithAShipAWorldAroundItAndBotsComing) {
    // Starts from a lost match, so the check after loading shows that the scene itself sets the
    // state to Game.
    StateGame::ChangeState(StateGame::Stats::Lose);
    PrefsHelper::SetInt("CurrentLevel", 1);
    ASSERT_TRUE(world.loadScene("Game"));
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game);
    world.runSeconds(0.5f);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ASSERT_NE(FindPlayer::Find(), nullptr);
    EXPECT_EQ(world.engine().findObjectOfType<ProgressController>()->maxDieBot, 5);
    // The ship starts inside the first block, which lays its eight neighbours with their islands and water.
    EXPECT_EQ(world.engine().findObjectsOfType<TriggerSpawnIsle>().size(), 9u);
    // Nine blocks share these 90 islands, ten to a block on average.
    EXPECT_EQ(world.engine().findObjectOfType<SpawnIsles>()->SpawnObjects.size(), 90u);
    // Eight and not nine, because the first block's water is already in the scene as Water_Start,
    // looked up next.
    EXPECT_EQ(world.engine().findObjectOfType<SpawnWater>()->SpawnObjects.size(), 8u);
    EXPECT_NE(world.find("World/Waters/Water_Start"), nullptr);
    SpawnBots* bots = world.engine().findObjectOfType<SpawnBots>();
    ASSERT_EQ(bots->SpawnObjects.size(), 1u);
    EXPECT_EQ(world.find("Canvas/ScoreLabel")->getComponent<bs::Text>()->text, "0");
    EXPECT_FLOAT_EQ(world.find("Canvas/ProgressBar")->getComponent<bs::Slider>()->value(), 0.f);
    world.runSeconds(20.f);
    EXPECT_EQ(bots->SpawnObjects.size(), 2u);
}

TEST_F(GameSceneTest, ASunkBotScoresAndMovesTheBar) {
    ASSERT_TRUE(world.loadScene("Game"));
    SpawnBots* bots = world.engine().findObjectOfType<SpawnBots>();
    // The first bot is not there right after loading, so the world runs until it comes, for two
    // seconds at most.
    ASSERT_TRUE(world.runUntil([&] { return !bots->SpawnObjects.empty(); }, 2.f));
    bs::GameObject& bot = *bots->SpawnObjects[0];
    // Read from the bot because it can be any of three values, and read before the hit that sinks
    // it.
    const int worth = bot.getComponent<ScoresForBot>()->scoreForBot;
    EXPECT_TRUE(worth == 25 || worth == 35 || worth == 50) << worth;
    BaseHealth::ToDamage(bot, 1000);
    // No frame runs between the hit and these checks, so stored score, label and list of bots must
    // all change within the call.
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", 0), worth);
    EXPECT_EQ(world.find("Canvas/ScoreLabel")->getComponent<bs::Text>()->text, std::to_string(worth));
    EXPECT_TRUE(bots->SpawnObjects.empty());
    // The bar, unlike the label, is given a second to arrive. One bot sunk out of three puts it at
    // a third.
    world.runSeconds(1.f);
    EXPECT_NEAR(world.find("Canvas/ProgressBar")->getComponent<bs::Slider>()->value(), 1.f / 3.f, 0.01f);
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game);
}

}  // namespace
