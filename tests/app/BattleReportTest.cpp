/*
 * Checks the battle report's counts and printed lines against ships built in code, where the test
 * decides every shot and hit. The fixture adds the report to the world before any ship is built
 * and points its output at a temporary file. Tests fire volleys or deal damage directly, run
 * frames so the report can take them in, then read the summary, the records per ship and the text.
 * A record is looked up by the serial of the ship's object.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/BattleReport.h"
#include "battle/FindPlayer.h"
#include "battle/ParametrsProgress.h"
#include "battle/ProgressController.h"
#include "battle/ShipWorld.h"
#include "platform/scene/AssetDatabase.h"

namespace {

using shiptest::Types;

// Ships built in code around a report, so each line can be checked against what the test made happen.
class BattleReportTest : public shiptest::ShipWorld {
protected:
    BattleReportTest() {
        FindPlayer::player.reset();
        sink = std::tmpfile();
        bs::GameObject& holder = world.create("Report");
        report = &holder.addComponent<BattleReport>();
        report->out = sink;
    }
    // The report only borrows the stream; the fixture opened it and closes it.
    ~BattleReportTest() override { std::fclose(sink); }

    // The stream is both written and read, and C requires a flush or a repositioning call between
    // the two. Rewinding also makes the text start at the first line the report printed.
    std::string printed() const {
        std::fflush(sink);
        std::rewind(sink);
        std::string text;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, sink)) text.append(buffer, n);
        return text;
    }
    // The ship takes the side opposite to its targets, so a gunner that aims at bots is a player
    // ship. Its single gun is on the left, so each volley is one ball and is reported as coming
    // from the left side.
    BaseAttack& gunner(const std::string& name, Types targets, float x) {
        bs::GameObject& ship = held(name, {x, 0.f, 0.f});
        ship.addComponent<TypeObject>().Type = targets == Types::Bot ? Types::Player : Types::Bot;
        BaseAttack& a = ship.addComponent<BaseAttack>();
        a.TypeTarget = targets;
        a.Damage = 4;
        a.GunsLeft.emplace_back(&held(name + "Gun", {-1.f, 0.f, 0.f}, &ship));
        finish(ship);
        return a;
    }
    bs::GameObject& hull(const std::string& name, Types kind, int health) {
        bs::GameObject& ship = held(name, {0.f, 0.f, 40.f});
        ship.addComponent<TypeObject>().Type = kind;
        BaseHealth& h = ship.addComponent<BaseHealth>();
        // The hull starts at full health, so the printed health can be worked out from the hits
        // alone.
        h.MaxHealth = h.CurrentHealth = health;
        return finish(ship);
    }

    std::FILE* sink = nullptr;
    BattleReport* report = nullptr;
};

// A pooled ball that lands and is fired again by another ship belongs to the second ship's volley only.
TEST_F(BattleReportTest, AVolleyIsCreditedToTheShipThatFiredItOnce) {
    pools();
    BaseAttack& player = gunner("Flagship", Types::Bot, 0.f);
    BaseAttack& bot = gunner("Raider", Types::Player, 30.f);
    bs::GameObject& mark = tagged("Mark", Types::Bot, {0.f, 0.f, 20.f});
    player.Target = &mark;
    bot.Target = &mark;
    player.Attack(mark, Types::Bot);
    world.runFrames(1);
    // One gun fired once, so the pool holds exactly one ball, and it is the one taken next.
    ASSERT_EQ(PoolShipCores::Instance->shipCores.size(), 1u);
    ShipCore* ball = PoolShipCores::Instance->shipCores.front().get();
    // Switching the ball off makes it free for reuse; the raider's volley must then take it
    // instead of adding a second one to the pool.
    ball->Deactive();
    world.runFrames(1);
    bot.Attack(mark, Types::Player);
    world.runFrames(1);
    EXPECT_EQ(PoolShipCores::Instance->shipCores.size(), 1u) << "the same ball, fired again";
    // Extra frames give a volley that is wrongly counted again time to show up in the totals.
    world.runFrames(3);

    EXPECT_EQ(report->summary().volleysPlayer, 1);
    EXPECT_EQ(report->summary().volleysBots, 1);
    EXPECT_EQ(report->records().at(player.gameObject().serial()).volleys, player.volleysFired);
    EXPECT_EQ(report->records().at(bot.gameObject().serial()).volleys, bot.volleysFired);
    EXPECT_EQ(player.volleysFired, 1);
    EXPECT_EQ(bot.volleysFired, 1);
    const std::string text = printed();
    EXPECT_NE(text.find("volley fired: Flagship at Mark (player)"), std::string::npos) << text;
    EXPECT_NE(text.find("volley fired: Raider at Mark (bot), left side"), std::string::npos) << text;
}

TEST_F(BattleReportTest, EveryBallIsAHitAndTheKillingHitPrintsItsDamage) {
    bs::GameObject& bot = hull("Target", Types::Bot, 10);
    world.runFrames(1);
    // Two balls in one frame.
    BaseHealth::ToDamage(bot, 4);
    BaseHealth::ToDamage(bot, 4);
    // Both hits are dealt before the report gets a frame, yet each must have its own line: 10 - 4
    // = 6, then 6 - 4 = 2.
    world.runFrames(1);
    BaseHealth::ToDamage(bot, 5);
    world.runFrames(1);

    const BattleReport::ShipRecord& r = report->records().at(bot.serial());
    EXPECT_EQ(r.hits, 3);
    // The damage is the sum of the full hits, 4 + 4 + 5 = 13, and is not capped at the 10 points
    // the hull had.
    EXPECT_EQ(r.damage, 13);
    EXPECT_TRUE(r.sunk);
    EXPECT_EQ(report->summary().hitsOnBots, 3);
    EXPECT_EQ(report->summary().botsSunk, 1);
    const std::string text = printed();
    EXPECT_NE(text.find("hit: Target -4 (health 6/10)"), std::string::npos) << text;
    EXPECT_NE(text.find("hit: Target -4 (health 2/10)"), std::string::npos) << text;
    EXPECT_NE(text.find("hit: Target -5 (sunk)"), std::string::npos) << text;
    EXPECT_NE(text.find("bot sunk: Target"), std::string::npos) << text;
}

// Balls still in the air after the player's ship sank can sink bots; they do not reach the goal.
TEST_F(BattleReportTest, ALostBattleNeverReadsAsAReachedGoal) {
    // Level 1 has a goal of 3 + 2 × 1 = 5, the same as the number of bots sunk in this test.
    PrefsHelper::SetInt("CurrentLevel", 1);
    bs::GameObject& keeper = held("Progress", {0.f, 0.f, 0.f});
    // The tuning record is assigned before finish, so the controller already has it when its
    // object is completed.
    keeper.addComponent<ProgressController>().parametrsProgress =
        bs::AssetDatabase::instance().get<ParametrsProgress>("ParametrsProgress");
    finish(keeper);
    for (int i = 0; i < 3; ++i) BaseHealth::ToDamage(hull("Bot" + std::to_string(i), Types::Bot, 1), 1);
    // No frame runs between these calls, so their order alone decides that three bots sink before
    // the flagship and two after it.
    BaseHealth::ToDamage(hull("Flagship", Types::Player, 1), 1);
    for (int i = 3; i < 5; ++i) BaseHealth::ToDamage(hull("Bot" + std::to_string(i), Types::Bot, 1), 1);
    world.runFrames(1);
    report->printSummary();

    EXPECT_EQ(report->summary().outcome, StateGame::Stats::Lose);
    // Progress stops at the loss with 3, while botsSunk goes on to count all 5.
    EXPECT_EQ(report->summary().progress, 3);
    EXPECT_EQ(report->summary().botsSunk, 5);
    const std::string text = printed();
    EXPECT_NE(text.find("summary: lose"), std::string::npos) << text;
    EXPECT_NE(text.find("sunk 3 (goal 5) + 2 after the end"), std::string::npos) << text;
    // This line must be absent: it would read as if the goal had been met.
    EXPECT_EQ(text.find("sunk 5 (goal 5)"), std::string::npos) << text;
}

}  // namespace
