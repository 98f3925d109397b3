/*
 * Checks the way from a sinking bot to the stored match score. Damage that kills a bot makes its
 * score component raise an award event, and the controller adds the award to a running total,
 * writes it to the preferences, announces it and plays a coin. The tests listen on both events
 * with recorders and read the preferences back. Since the events are static, each recorder is
 * unsubscribed before its fixture goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/BaseHealth.h"
#include "battle/ParametrsBot.h"
#include "battle/ScoreController.h"
#include "battle/ScoresForBot.h"
#include "services/PrefsHelper.h"

namespace {

using Types = TypeObject::Types;
using TypesBot = TypeBot::TypesBot;

class ScoreControllerTest : public ::testing::Test {
protected:
    ScoreControllerTest() { worldtest::resetBattle(); }

    // A bot ship that a single hit sinks.
    bs::GameObject& bot(TypesBot kind, const std::string& name) {
        // The kind and the tuning record are set inside the build callback, and the bot's worth is
        // already known when the build returns.
        return worldtest::build(name, [&](bs::GameObject& go) {
            go.addComponent<TypeObject>().Type = Types::Bot;
            auto& h = go.addComponent<BaseHealth>();
            h.MaxHealth = h.CurrentHealth = 1;
            auto& s = go.addComponent<ScoresForBot>();
            s.parametrsBot = bs::AssetDatabase::instance().get<ParametrsBot>("ParametrsBot");
            s.typeBot = kind;
        });
    }
    // The controller hears awards as soon as this returns, so tests may sink a bot without
    // stepping the world first.
    ScoreController& controller() { return world.create("Score").addComponent<ScoreController>(); }

    bs::test::TestWorld world;
    worldtest::Heard<int> applied;
    worldtest::Heard<int> viewed;
};

TEST_F(ScoreControllerTest, EachKindIsWorthItsScoreWhenItSinks) {
    ScoresForBot::OnApplyScore.subscribe(&applied, &worldtest::Heard<int>::on);
    struct Case {
        TypesBot kind;
        int worth;
    } cases[] = {{TypesBot::Bot0, 25}, {TypesBot::Bot1, 35}, {TypesBot::Bot2, 50}};
    for (const Case& c : cases) {
        // Cleared for each kind, so the call counts below belong to this bot alone.
        applied.calls.clear();
        bs::GameObject& b = bot(c.kind, "Bot");
        EXPECT_EQ(b.getComponent<ScoresForBot>()->scoreForBot, c.worth);
        // Another ship's death is not this bot's.
        bs::GameObject& other = world.create("Other");
        other.addComponent<BaseHealth>().CurrentHealth = 1;
        // The death event reaches listeners for every ship, so the living bot has to compare the
        // dead object with its own before awarding anything.
        BaseHealth::ToDamage(other, 1);
        EXPECT_TRUE(applied.calls.empty());
        BaseHealth::ToDamage(b, 1);
        EXPECT_EQ(applied.calls, (std::vector<std::tuple<int>>{{c.worth}}));
        // A dead ship takes no more hits and is not worth anything again.
        BaseHealth::ToDamage(b, 1);
        EXPECT_EQ(applied.calls.size(), 1u);
    }
    ScoresForBot::OnApplyScore.unsubscribe(&applied, &worldtest::Heard<int>::on);
}

TEST_F(ScoreControllerTest, TheMatchScoreIsStoredAfterEveryAwardWithACoinAndALabelUpdate) {
    worldtest::SoundProbe sound;
    PrefsHelper::SetInt("CurrentScore", 400);
    ScoreController& score = controller();
    ScoreController::OnViewScore.subscribe(&viewed, &worldtest::Heard<int>::on);
    world.step();
    // The previous battle's score stays until the first award of this one.
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", 0), 400);
    bs::GameObject& first = bot(TypesBot::Bot0, "Bot_0");
    bs::GameObject& second = bot(TypesBot::Bot2, "Bot_1");
    BaseHealth::ToDamage(first, 1);
    // The result is 25 and not 425: the total starts from zero in each battle, and the first award
    // overwrites the stored 400.
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", 0), 25);
    BaseHealth::ToDamage(second, 1);
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", 0), 75);
    EXPECT_EQ(score.currentScore, 75);
    // The event carries the running total, not the single award, so the second call holds 75
    // although that bot was worth 50.
    EXPECT_EQ(viewed.calls, (std::vector<std::tuple<int>>{{25}, {75}}));
    EXPECT_EQ(sound.played("coin"), 2);
    ScoreController::OnViewScore.unsubscribe(&viewed, &worldtest::Heard<int>::on);
}

TEST_F(ScoreControllerTest, AwardsCountWhateverTheMatchStateAndWithoutASoundPlayer) {
    // No sound probe is created in this test, so the coin has nothing to play it and the award
    // must still be stored.
    controller();
    StateGame::ChangeState(StateGame::Stats::Lose);
    BaseHealth::ToDamage(bot(TypesBot::Bot1, "Late"), 1);
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", 0), 35);
}

// Bot worths come from a tuning record: a huge one must not turn the match score negative.
TEST_F(ScoreControllerTest, TheMatchScoreSaturatesInsteadOfWrapping) {
    ScoreController& score = controller();
    // The total is ten below the largest int and the award is 25, so a plain addition would
    // overflow by 15. The sum has to be held at the limit, both in the field and in the
    // preferences.
    score.currentScore = 2147483647 - 10;
    BaseHealth::ToDamage(bot(TypesBot::Bot0, "Rich"), 1);
    EXPECT_EQ(score.currentScore, 2147483647);
    EXPECT_EQ(PrefsHelper::GetInt("CurrentScore", 0), 2147483647);
}

TEST_F(ScoreControllerTest, ADisabledKeeperHearsNothing) {
    ScoreController& score = controller();
    score.setEnabled(false);
    BaseHealth::ToDamage(bot(TypesBot::Bot2, "Unheard"), 1);
    EXPECT_EQ(score.currentScore, 0);
    // The key is absent rather than zero: creating the controller writes nothing, and an award
    // raised while it is disabled leaves no trace.
    EXPECT_FALSE(PrefsHelper::HasKey("CurrentScore"));
    score.setEnabled(true);
    BaseHealth::ToDamage(bot(TypesBot::Bot2, "Heard"), 1);
    // The total is 50 and not 100, because an award missed while disabled is not made up later.
    EXPECT_EQ(score.currentScore, 50);
}

}  // namespace
