/*
 * Kills bots one at a time in a stepped test world and checks how a progress bar and its star
 * groups answer. The fixture builds the progress controller, a slider and a bar wired to three
 * groups of two star tweens, and keeps its own pointers to the stars. A kill raises the share the
 * bar aims at, world time moves the slider towards it, and stars grow as thresholds are passed.
 * The slider and the star scales are then read back directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/BaseHealth.h"
#include "battle/ParametrsProgress.h"
#include "battle/ProgressController.h"
#include "battle/ProgressUI.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TweenScale.h"

namespace {

using bs::Vec3;

class ProgressUITest : public ::testing::Test {
protected:
    ProgressUITest() {
        worldtest::resetBattle();
        worldtest::build("Progress", [](bs::GameObject& go) {
            go.addComponent<ProgressController>().parametrsProgress =
                bs::AssetDatabase::instance().get<ParametrsProgress>("ParametrsProgress");
        });
        bs::GameObject& sliderObject = world.create("Slider");
        slider = &sliderObject.addComponent<bs::Slider>();
        // A starting value other than zero lets the first test prove that the bar itself resets
        // the slider.
        slider->setValue(0.6f);
        bar = worldtest::build("Bar", [&](bs::GameObject& go) {
                  auto& ui = go.addComponent<ProgressUI>();
                  ui.slider = slider;
                  for (int g = 0; g < 3; ++g) {
                      for (int k = 0; k < 2; ++k) {
                          bs::GameObject& star = world.create("Star" + std::to_string(g) + std::to_string(k));
                          star.transform().setLocalScale(Vec3(0.f));
                          auto& t = star.addComponent<bs::TweenScale>();
                          // The tween is off and the star has zero scale, so a star can reach full
                          // size only after its tween is switched on.
                          t.setEnabled(false);
                          t.from = Vec3(0.f);
                          t.to = Vec3(1.f);
                          t.duration = 0.2f;
                          stars[g].push_back(&star);
                          (g == 0   ? ui.tweenScalesStars0
                           : g == 1 ? ui.tweenScalesStars1
                                    : ui.tweenScalesStars2)
                              .emplace_back(&t);
                      }
                  }
              }).getComponent<ProgressUI>();
    }

    // One point of damage against one point of health kills at once, so each call counts as
    // exactly one kill. The counter keeps the object names distinct.
    void sinkBot() {
        bs::GameObject& bot = world.create("Bot" + std::to_string(++bots));
        bot.addComponent<TypeObject>().Type = TypeObject::Types::Bot;
        bot.addComponent<BaseHealth>().CurrentHealth = 1;
        BaseHealth::ToDamage(bot, 1);
    }
    // Which star groups have popped up.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const auto& group : stars) {
            bool all = true;
            // The comparison is exact, so a group with even one star still growing is reported as
            // not shown.
            for (bs::GameObject* s : group) all = all && s->transform().localScale() == Vec3(1.f);
            out.push_back(all);
        }
        return out;
    }

    bs::test::TestWorld world;
    bs::Slider* slider = nullptr;
    ProgressUI* bar = nullptr;
    std::vector<bs::GameObject*> stars[3];
    int bots = 0;
};

TEST_F(ProgressUITest, TheBarFillsAtHalfASecondTowardsTheShareAndShowsEachStarGroupOnce) {
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    // The distance the bar covers in one frame at half a unit per second. It serves below as the
    // tolerance for stopping on a frame boundary.
    const float step = 0.5f * world.frameStep();
    struct Stage {
        float share;
        std::vector<bool> shown;
    } stages[] = {
        {1.f / 3.f, {true, false, false}}, {2.f / 3.f, {true, true, false}}, {1.f, {true, true, true}}};
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.share);
        const float before = slider->value();
        sinkBot();
        // Half a second of filling covers a quarter of the bar, whatever the share.
        world.runSeconds(0.5f);
        // The first stage starts at 0 and expects 0.25, short of its share of 0.333. The second
        // goes from about 0.333 to 0.583, and the third from about 0.667 to 0.917.
        EXPECT_NEAR(slider->value(), std::min(before + 0.25f, s.share), 2 * step);
        world.runSeconds(1.f);
        EXPECT_GE(slider->value(), s.share - 1e-6f);
        // The fill moves in whole steps, so it may end up to one step past the share but not below
        // it.
        EXPECT_LE(slider->value(), s.share + step + 1e-6f);
        EXPECT_EQ(shown(), s.shown);
    }
    EXPECT_EQ(bar->currentDieBot, 3.f);
    EXPECT_EQ(bar->maxDieBot, 3.f);
}

TEST_F(ProgressUITest, QuickKillsFillFasterAndAPauseHoldsTheBar) {
    sinkBot();
    sinkBot();
    world.runSeconds(0.3f);
    // Two fills at once, both aiming at two thirds: twice the pace of one.
    EXPECT_NEAR(slider->value(), 0.3f, 0.02f);
    StateGame::ChangeState(StateGame::Stats::Pause);
    const float held = slider->value();
    world.runSeconds(1.f);
    EXPECT_FLOAT_EQ(slider->value(), held);
    StateGame::ChangeState(StateGame::Stats::Game);
    world.runSeconds(1.f);
    // At double pace a further second would carry the bar from 0.3 to 1.3, so stopping at two
    // thirds shows that both fills end at the target and that the pause did not cancel them.
    EXPECT_NEAR(slider->value(), 2.f / 3.f, 0.02f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
}

TEST_F(ProgressUITest, AStarGroupIsShownOnlyOnce) {
    sinkBot();
    world.runSeconds(1.f);
    ASSERT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // One star is shrunk by hand after its group has popped. The second kill pushes the bar
    // further past the first threshold, and a replayed tween would bring the star back to full
    // size.
    stars[0][0]->transform().setLocalScale(Vec3(0.f));
    sinkBot();
    world.runSeconds(1.f);
    EXPECT_EQ(stars[0][0]->transform().localScale(), Vec3(0.f));
    EXPECT_TRUE(bar->isCheckStar1);
}

}  // namespace
