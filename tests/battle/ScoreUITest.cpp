/*
 * Checks the score label by raising events directly, with no ships involved. Awards pass through a
 * real score controller, which turns them into totals for the label, while a second event stands
 * for a source outside the battle. The label writes each amount into its text and restarts a
 * shrinking tween, so text, tween state and object scale are what the tests read.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "battle/ScoreController.h"
#include "battle/ScoreUI.h"
#include "battle/ScoresForBot.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenScale.h"

namespace {

using bs::Vec3;

// Stands for the win panel's reward announcement, which lives outside the battle.
bs::Event<int> rewardAnnounced;

class ScoreUITest : public ::testing::Test {
protected:
    ScoreUITest() {
        worldtest::resetBattle();
        // Added twice, and again for every test, since the event lives at namespace scope.
        // Repeating a source must do no harm.
        ScoreUI::AddViewScoreSource(rewardAnnounced);
        ScoreUI::AddViewScoreSource(rewardAnnounced);
        // Without the controller an award would never reach the label, which shows totals and not
        // single awards.
        world.create("Score").addComponent<ScoreController>();
        labelObject = &worldtest::build("ScoreLabel", [&](bs::GameObject& go) {
            text = &go.addComponent<bs::Text>();
            text->text = "score";
            pop = &go.addComponent<bs::TweenScale>();
            pop->from = Vec3(1.5f);
            pop->to = Vec3(1.f);
            pop->duration = 0.25f;
            pop->setEnabled(false);
            auto& label = go.addComponent<ScoreUI>();
            label.textScore = text;
            label.tweenScaleScore = pop;
        });
    }

    bs::test::TestWorld world;
    bs::GameObject* labelObject = nullptr;
    bs::Text* text = nullptr;
    bs::TweenScale* pop = nullptr;
};

TEST_F(ScoreUITest, ShowsZeroThenEveryNewScoreWithAPop) {
    // The placeholder text is replaced by zero before any award arrives.
    EXPECT_EQ(text->text, "0");
    ScoresForBot::OnApplyScore.raise(25);
    EXPECT_EQ(text->text, "25");
    EXPECT_TRUE(pop->enabled());
    // At 0.1 of 0.25 seconds the label is still shrinking. The 0.3 seconds that follow take it
    // past the end, where the tween switches itself off.
    world.runSeconds(0.1f);
    EXPECT_GT(labelObject->transform().localScale().x, 1.f);
    world.runSeconds(0.3f);
    EXPECT_FALSE(pop->enabled());
    EXPECT_EQ(labelObject->transform().localScale(), Vec3(1.f));
    // The pop plays again from its start for the next award.
    ScoresForBot::OnApplyScore.raise(50);
    EXPECT_EQ(text->text, "75");
    world.step();
    // After one step the scale is still close to 1.5, which shows that the tween was rewound and
    // not merely enabled at its end.
    EXPECT_GT(labelObject->transform().localScale().x, 1.4f);
}

TEST_F(ScoreUITest, ShowsTheAmountsOfAnotherSourceAndHearsNothingWhileDisabled) {
    rewardAnnounced.raise(120);
    EXPECT_EQ(text->text, "120");
    EXPECT_EQ(labelObject->getComponent<ScoreUI>()->currentScore, 120);
    labelObject->getComponent<ScoreUI>()->setEnabled(false);
    rewardAnnounced.raise(300);
    ScoresForBot::OnApplyScore.raise(35);
    EXPECT_EQ(text->text, "120");
    labelObject->getComponent<ScoreUI>()->setEnabled(true);
    ScoresForBot::OnApplyScore.raise(15);
    // The controller went on counting while the label was disabled: 35 + 15 gives 50. The total
    // replaces the 120 from the other source instead of adding to it.
    EXPECT_EQ(text->text, "50");
}

}  // namespace
