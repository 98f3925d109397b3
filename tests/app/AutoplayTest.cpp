/*
 * Plays battles in the real Game scene without a human and checks how they end. The fixture puts
 * the autopilot and the battle report on an object that survives scene loads, and a test then runs
 * frames until the report says it is finished. The report's summary is compared with the game
 * state and the stored preferences, and after a win also with the counters the ships kept
 * themselves. Level, score and tuning are set before the scene that uses them is loaded. The shop
 * test buys upgrades in the menu and reads their effect from the ship of the next battle.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "app/GameTypes.h"
#include "battle/BaseAttack.h"
#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "battle/MovePlayer.h"
#include "battle/ParametrsPlayer.h"
#include "battle/PlayerAttack.h"
#include "battle/PlayerHealth.h"
#include "battle/StateGame.h"
#include "platform/scene/AssetDatabase.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace {

using Stats = StateGame::Stats;

// A whole battle played through the stick axes only, with everything else done by the engine.
class Battle : public ::testing::Test {
protected:
    // Runs while the world member is being initialised, so the game types are registered before
    // the TestWorld constructor starts.
    static bs::test::TestWorld::Options options() {
        bs::registerGameTypes();
        bs::test::TestWorld::Options o;
        o.seed = 5;
        return o;
    }
    // The player reference is static and outlives a test's world, so one left by an earlier test
    // is dropped here.
    Battle() : world(options()) { FindPlayer::player.reset(); }
    ~Battle() override {
        // The shop test never calls startBattle, so the sink can still be null, and fclose must
        // not be given null.
        if (sink) std::fclose(sink);
    }

    // The returned report belongs to the pilot object, which survives scene changes, so it can
    // still be read after the battle has ended.
    BattleReport& startBattle() {
        EXPECT_TRUE(world.loadScene("Game"));
        bs::GameObject& pilot = world.create("Autopilot");
        world.engine().dontDestroyOnLoad(pilot);
        pilot.addComponent<Autopilot>();
        BattleReport& report = pilot.addComponent<BattleReport>();
        sink = std::tmpfile();
        report.out = sink;
        return report;
    }

    // Every ship still in play kept its own count of volleys and its health: the report must agree.
    void expectReportMatchesTheShips(const BattleReport& report) {
        int checked = 0;
        for (const TypeObject* kind : world.engine().findObjectsOfType<TypeObject>()) {
            const bs::GameObject* ship = &kind->gameObject();
            const auto* attack = ship->getComponent<BaseAttack>();
            // Objects that have a type but no BaseAttack keep no volley count to compare.
            if (!attack) continue;
            auto it = report.records().find(ship->serial());
            // A ship without a record has neither fired nor been hit, so both its numbers count as
            // zero.
            const int volleys = it == report.records().end() ? 0 : it->second.volleys;
            EXPECT_EQ(volleys, attack->volleysFired) << ship->name();
            if (const auto* health = ship->getComponent<BaseHealth>()) {
                const int damage = it == report.records().end() ? 0 : it->second.damage;
                // A ship at 12 of 20 health must have exactly 8 points of damage on record.
                EXPECT_EQ(damage, health->MaxHealth - health->CurrentHealth) << ship->name();
            }
            ++checked;
        }
        // At least two ships must have been compared, otherwise the loop could pass after checking
        // almost nothing.
        EXPECT_GT(checked, 1);
    }

    bs::test::TestWorld world;
    std::FILE* sink = nullptr;
};

TEST_F(Battle, TheAutopilotWinsLevelZeroThroughRealVolleys) {
    PrefsHelper::SetInt("CurrentLevel", 0);
    PrefsHelper::SetInt("PassedLevel", 0);
    BattleReport& report = startBattle();
    ASSERT_TRUE(world.runUntil([&] { return report.finished(); }, 400.f)) << "no end within 400 s";
    world.runSeconds(0.5f);
    const auto& s = report.summary();
    EXPECT_EQ(s.outcome, Stats::Win);
    EXPECT_EQ(StateGame::CurrentState, Stats::Win);
    // The goal is 3 + 2 × level, so level 0 asks for three bots.
    EXPECT_EQ(s.goal, 3);
    EXPECT_GE(s.botsSunk, 3);
    EXPECT_GT(s.volleysPlayer, 0);
    // Each bot needs at least one hit to sink, so three sunk bots mean three hits or more.
    EXPECT_GE(s.hitsOnBots, 3);
    // Sinking a bot is worth 25, 35 or 50, and the stored match score is what the label showed.
    EXPECT_GE(s.score, 75);
    // The default of -1 is no valid score, so a key that was never stored fails the comparison.
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", -1), s.score);
    EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", -1), 1);
    expectReportMatchesTheShips(report);
}

TEST_F(Battle, AShipWithVeryLowHealthLoses) {
    PrefsHelper::SetInt("CurrentLevel", 0);
    PrefsHelper::SetInt("PassedLevel", 0);
    // Tuning records are shared: one edit reaches the ship the battle is about to spawn.
    auto player = bs::AssetDatabase::instance().get<ParametrsPlayer>("ParametrsPlayer");
    ASSERT_TRUE(player);
    // With one point of health the first hit that does damage sinks the ship, which is why a
    // single hit on the player is enough below.
    player->StartHealth = 1;
    BattleReport& report = startBattle();
    ASSERT_TRUE(world.runUntil([&] { return report.finished(); }, 400.f));
    EXPECT_EQ(report.summary().outcome, Stats::Lose);
    EXPECT_EQ(StateGame::CurrentState, Stats::Lose);
    EXPECT_GE(report.summary().hitsOnPlayer, 1);
    // A loss must not unlock the next level, so the value stored before the battle stays.
    EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", -1), 0);
}

TEST_F(Battle, TheShopTurnsGlobalScoreIntoTheUpgradeTheNextBattleUses) {
    // Four upgrades cost 100 + 250 + 400 + 550.
    PrefsHelper::SetInt("GlobalScore", 1400);
    PrefsHelper::SetInt("LevelPlayer", 0);
    ASSERT_TRUE(world.loadScene("Menu"));
    world.runFrames(3);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(world.press("Canvas/UpgradePanel/UpgradeButton")) << "purchase " << i;
        world.runFrames(2);
    }
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", -1), 4);
    // The four purchases add up to 1300, which leaves 100 of the 1400.
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", -1), 100);
    // Not enough left for the fifth (700): nothing changes.
    world.press("Canvas/UpgradePanel/UpgradeButton");
    world.runFrames(2);
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", -1), 4);
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", -1), 100);

    ASSERT_TRUE(world.loadScene("Game"));
    world.runFrames(3);
    bs::Transform* ship = FindPlayer::Find();
    ASSERT_NE(ship, nullptr);
    // Level 4 with five levels per model is the second model.
    EXPECT_EQ(ship->gameObject().name(), "PlayerShip1(Clone)");
    auto* health = ship->gameObject().getComponent<PlayerHealth>();
    auto* attack = ship->gameObject().getComponent<PlayerAttack>();
    auto* move = ship->gameObject().getComponent<MovePlayer>();
    ASSERT_TRUE(health && attack && move);
    EXPECT_EQ(health->MaxHealth, 180);
    EXPECT_EQ(attack->Damage, 18);
    EXPECT_FLOAT_EQ(move->speedPlayer, 18.f);
}

}  // namespace
