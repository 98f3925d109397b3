/*
 * Checks how sunken ships decide a match and open levels. sink() kills a ship through BaseHealth,
 * the controller counts the death by the ship's type, and two recorders note the progress and
 * state events it causes. Creating a controller reads the stored level, sets the goal and puts the
 * match into Game, so the preferences must be written first. Bot deaths up to the goal win and the
 * player's death loses, while deaths outside a running match leave the count and the state alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/BaseHealth.h"
#include "battle/ParametrsProgress.h"
#include "battle/ProgressController.h"
#include "services/PrefsHelper.h"

namespace {

using Stats = StateGame::Stats;
using Types = TypeObject::Types;

class ProgressControllerTest : public ::testing::Test {
protected:
    ProgressControllerTest() {
        // The reset comes before the subscriptions, so nothing it raises ends up in the recorded
        // calls.
        worldtest::resetBattle();
        ProgressController::OnCheckProgress.subscribe(&progress, &worldtest::Heard<int, int>::on);
        StateGame::OnNewState.subscribe(&states, &worldtest::Heard<Stats>::on);
    }
    ~ProgressControllerTest() override {
        // The events are static and outlive the fixture, so a recorder left subscribed would be
        // called after it is gone. The world is declared first and destroyed last, which makes
        // this necessary even for events raised while it is torn down.
        ProgressController::OnCheckProgress.unsubscribe(&progress, &worldtest::Heard<int, int>::on);
        StateGame::OnNewState.unsubscribe(&states, &worldtest::Heard<Stats>::on);
    }

    ProgressController& controller() {
        ProgressController* p = nullptr;
        worldtest::build("Progress", [&](bs::GameObject& go) {
            p = &go.addComponent<ProgressController>();
            p->parametrsProgress = bs::AssetDatabase::instance().get<ParametrsProgress>("ParametrsProgress");
        });
        return *p;
    }
    // Sinks a ship of the kind through its health.
    void sink(Types kind) {
        bs::GameObject& ship = world.create("Ship" + std::to_string(++ships));
        ship.addComponent<TypeObject>().Type = kind;
        ship.addComponent<BaseHealth>().CurrentHealth = 1;
        BaseHealth::ToDamage(ship, 1);
    }

    bs::test::TestWorld world;
    worldtest::Heard<int, int> progress;
    worldtest::Heard<Stats> states;
    int ships = 0;
};

TEST_F(ProgressControllerTest, TheGoalGrowsWithTheLevelAndTheCreationStartsTheMatch) {
    struct Case {
        int level;
        // The goal is 3 + 2 * level, so level 4 asks for 3 + 8 = 11 bots.
        int goal;
    } cases[] = {{0, 3}, {1, 5}, {2, 7}, {4, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PrefsHelper::SetInt("CurrentLevel", c.level);
        // Starting from Lose proves that the controller itself sets Game. The calls are cleared so
        // that the empty list below shows the start raises no state event.
        StateGame::ChangeState(Stats::Lose);
        states.calls.clear();
        ProgressController& p = controller();
        EXPECT_EQ(p.maxDieBot, c.goal);
        EXPECT_EQ(StateGame::CurrentState, Stats::Game);
        EXPECT_TRUE(states.calls.empty());
        bs::destroy(p.gameObject());
    }
}

TEST_F(ProgressControllerTest, TheThirdBotWinsLevelZero) {
    ProgressController& p = controller();
    sink(Types::Bot);
    sink(Types::Bot);
    EXPECT_EQ(StateGame::CurrentState, Stats::Game);
    sink(Types::Bot);
    EXPECT_EQ(progress.calls, (std::vector<std::tuple<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(StateGame::CurrentState, Stats::Win);
    EXPECT_EQ(states.calls, (std::vector<std::tuple<Stats>>{{Stats::Win}}));
    EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", 0), 1);
    // The match is over: later deaths change nothing.
    sink(Types::Bot);
    sink(Types::Player);
    EXPECT_EQ(p.currentDieBot, 3);
    EXPECT_EQ(StateGame::CurrentState, Stats::Win);
    EXPECT_EQ(progress.calls.size(), 3u);
    EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", 0), 1);
}

TEST_F(ProgressControllerTest, AWinOpensTheNextLevelOnlyFromTheHighestOpenOne) {
    struct Case {
        int current;
        int passed;
        // The stored value rises by one when the level played equals it, as in 2 of 2 giving 3.
        // Replaying a lower level, or playing one below a much higher record, leaves it as it was.
        int passedAfter;
    } cases[] = {{2, 2, 3}, {1, 2, 2}, {0, 0, 1}, {0, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.passed);
        PrefsHelper::SetInt("CurrentLevel", c.current);
        PrefsHelper::SetInt("PassedLevel", c.passed);
        ProgressController& p = controller();
        // A new controller puts the state back to Game, so these deaths count although the
        // previous case ended in Win.
        for (int i = 0; i < p.maxDieBot; ++i) sink(Types::Bot);
        EXPECT_EQ(StateGame::CurrentState, Stats::Win);
        EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", 0), c.passedAfter);
        bs::destroy(p.gameObject());
    }
}

// Stored levels edited by hand read as the nearest level in 0 to 9999, so the goal and the opened level
// never wrap.
TEST_F(ProgressControllerTest, LevelsOutsideTheRangeGiveASoundGoalAndWin) {
    struct Case {
        int current;
        int passed;
        int goal;
        int passedAfter;
    } cases[] = {{2147483647, 2147483647, 20001, 9999}, {1073741823, 0, 20001, 0}, {9998, 9998, 19999, 9999},
                 {-10, -3, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.passed);
        PrefsHelper::SetInt("CurrentLevel", c.current);
        PrefsHelper::SetInt("PassedLevel", c.passed);
        ProgressController& p = controller();
        EXPECT_EQ(p.maxDieBot, c.goal);
        // Starting one short of the goal lets a single death win, instead of sinking up to 20001
        // ships.
        p.currentDieBot = p.maxDieBot - 1;
        sink(Types::Bot);
        EXPECT_EQ(std::get<0>(progress.calls.back()), c.goal);
        EXPECT_EQ(std::get<1>(progress.calls.back()), c.goal);
        EXPECT_EQ(StateGame::CurrentState, Stats::Win);
        EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", 0), c.passedAfter);
        bs::destroy(p.gameObject());
    }
}

TEST_F(ProgressControllerTest, OnlyDeathsWhileTheMatchRunsCount) {
    ProgressController& p = controller();
    sink(Types::Bot);
    for (Stats s : {Stats::Pause, Stats::Win}) {
        // The state is assigned directly instead of through ChangeState(), which sets up the
        // condition without going through the usual change of state.
        StateGame::CurrentState = s;
        sink(Types::Bot);
        sink(Types::Player);
        EXPECT_EQ(StateGame::CurrentState, s);
    }
    StateGame::CurrentState = Stats::Game;
    // The single count is the bot sunk before the loop. Neither the two bots nor the two player
    // ships sunk in Pause and Win added to it.
    EXPECT_EQ(p.currentDieBot, 1);
    EXPECT_EQ(progress.calls.size(), 1u);
}

TEST_F(ProgressControllerTest, ThePlayersShipSinkingLosesAtOnceAndLaterBotsDoNotCount) {
    ProgressController& p = controller();
    sink(Types::Bot);
    sink(Types::Player);
    EXPECT_EQ(StateGame::CurrentState, Stats::Lose);
    // The list holds one Lose, so the two bots sunk afterwards must not announce a further state.
    EXPECT_EQ(states.calls, (std::vector<std::tuple<Stats>>{{Stats::Lose}}));
    sink(Types::Bot);
    sink(Types::Bot);
    EXPECT_EQ(p.currentDieBot, 1);
    EXPECT_EQ(StateGame::CurrentState, Stats::Lose);
    EXPECT_EQ(PrefsHelper::GetInt("PassedLevel", 0), 0);
}

}  // namespace
