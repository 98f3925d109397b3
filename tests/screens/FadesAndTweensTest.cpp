/*
 * Tests a black backdrop that fades in and out, and the tweens that change the alpha, colour and
 * size of interface elements. Both run in a world that steps 10 ms a frame, on objects built by
 * hand: components are added to a held object, and finishConstruction completes it. The backdrop
 * tests follow its alpha over time and its effect on the match state. The tween tests apply a
 * value at once, with a zero duration or by sampling a chosen point, so they hardly depend on
 * frames.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "battle/StateGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITable.h"
#include "screens/BlackBack.h"
#include "screens/TweenAlphaCanvas.h"
#include "screens/TweenColorCanvas.h"
#include "screens/TweenRectSize.h"
#include "support/TestWorld.h"

namespace {

using Stats = StateGame::Stats;

class Fades : public ::testing::Test {
protected:
    static bs::test::TestWorld::Options options() {
        // Runs while the argument for the world's constructor is being built, so the game's types
        // are registered before the world exists.
        bs::registerGameTypes();
        bs::test::TestWorld::Options o;
        o.frameStep = 0.01f;
        return o;
    }
    Fades() : world(options()) { StateGame::OnStartLevel(); }
    ~Fades() override {
        // The match state and the time scale are static, and a test may end paused or with time
        // stopped, so both are put back.
        StateGame::OnStartLevel();
        bs::Time::setTimeScale(1.f);
    }

    // A backdrop whose image (on a child) has the authored alpha.
    BlackBack& backdrop(float alpha) {
        bs::Engine& e = world.engine();
        bs::GameObject& root = e.createHeldGameObject("Backdrop");
        bs::GameObject& child = e.createHeldGameObject("Image", &root.transform());
        child.addComponent<bs::RectTransform>();
        child.addComponent<bs::Image>().color = {0.f, 0.f, 0.f, alpha};
        auto& back = root.addComponent<BlackBack>();
        // Comes last because the backdrop takes its maximum from the image's alpha and then sets
        // that alpha to 0; the child and its colour must be in place by then.
        e.finishConstruction(root);
        return back;
    }

    bs::test::TestWorld world;
};

TEST_F(Fades, TheBackdropStartsHiddenAndFadesInOverItsAlphaOverFourSecondsOfRealTime) {
    BlackBack& back = backdrop(0.8f);
    EXPECT_EQ(BlackBack::Instance.get(), &back);
    EXPECT_FLOAT_EQ(back.maxAlpha, 0.8f);
    EXPECT_FLOAT_EQ(back.imageBack->color.a, 0.f);
    EXPECT_FALSE(back.imageBack->enabled());
    EXPECT_FALSE(back.imageBack->raycastTarget);

    // Scaled time stands still from here on, so the fade can finish only if it counts real time.
    bs::Time::setTimeScale(0.f);
    world.step();
    back.OnActive(true);
    EXPECT_TRUE(back.imageBack->enabled());
    EXPECT_TRUE(back.imageBack->raycastTarget);
    world.runSeconds(0.15f);
    // The alpha rises by 4 a second, so it is about 0.6 here. After 0.21 s it would be 0.84 and is
    // cut to 0.8.
    EXPECT_LT(back.alpha(), 0.8f);
    world.runSeconds(0.06f);
    EXPECT_FLOAT_EQ(back.alpha(), 0.8f) << "0.8 / 4 = 0.2 s, capped at the authored alpha";
    EXPECT_FLOAT_EQ(back.imageBack->color.a, 0.8f);
}

TEST_F(Fades, OnlyTheEndOfAFadeOutPutsTheMatchBackIntoPlay) {
    BlackBack& back = backdrop(0.8f);
    back.OnActive(true);
    // Longer than the 0.2 s of the fade in, so that fade is over before the fade out starts and
    // the two do not overlap.
    world.runSeconds(0.3f);
    StateGame::ChangeState(Stats::Pause);
    back.OnActive(false);
    EXPECT_FALSE(back.imageBack->raycastTarget) << "touches pass once it goes";
    // Takes about 0.6 off the 0.8, so some alpha is left and the match must still be paused. The
    // further 0.1 s brings it to 0, and that is what resumes play.
    world.runSeconds(0.15f);
    EXPECT_GT(back.alpha(), 0.f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Pause);
    world.runSeconds(0.1f);
    EXPECT_FLOAT_EQ(back.alpha(), 0.f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Game);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
}

TEST_F(Fades, AFadeOutOfAHiddenBackdropChangesNoState) {
    BlackBack& back = backdrop(0.8f);
    StateGame::ChangeState(Stats::Pause);
    // The alpha is already 0, so no fade comes to an end and the pause stays.
    back.OnActive(false);
    world.runSeconds(0.3f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Pause);
}

TEST_F(Fades, OppositeFadesBothActSoTheAlphaStandsStillUntilOneEnds) {
    BlackBack& back = backdrop(0.8f);
    back.OnActive(true);
    world.runSeconds(0.1f);
    const float halfway = back.alpha();
    // The fade out does not cancel the fade in: one adds 4 a second while the other takes 4 away.
    // From about 0.4, the fade in alone would reach 0.6 in the next 0.05 s and the fade out alone
    // 0.2, both outside the tolerance.
    back.OnActive(false);
    world.runSeconds(0.05f);
    EXPECT_NEAR(back.alpha(), halfway, 0.05f);
}

TEST_F(Fades, TheBackdropOfTheNextSceneTakesOverAndAGoneOneLeavesNone) {
    BlackBack& first = backdrop(0.5f);
    BlackBack& second = backdrop(0.5f);
    EXPECT_EQ(BlackBack::Instance.get(), &second);
    // Destroying the newest backdrop empties Instance; it does not fall back to the first,
    // although that one is still alive.
    world.engine().destroy(second.gameObject());
    EXPECT_FALSE(BlackBack::Instance);
    EXPECT_TRUE(first.alive());
}

class Tweens : public Fades {
protected:
    // The callback runs before finishConstruction, so the element is completed with its components
    // present. The size of 100 by 40 is what a size tween later reads as its start.
    bs::GameObject& element(const std::function<void(bs::GameObject&)>& add) {
        bs::GameObject& go = world.engine().createHeldGameObject("Element");
        go.addComponent<bs::RectTransform>().sizeDelta = {100.f, 40.f};
        add(go);
        world.engine().finishConstruction(go);
        return go;
    }
};

// The alpha tween's target, first found wins, and what it reads before it writes.
TEST_F(Tweens, AlphaGoesToTheImageElseTheMaterialElseTheLabelElseTheGroup) {
    bs::GameObject& both = element([](bs::GameObject& go) {
        go.addComponent<bs::Image>().color = {1, 0, 0, 0.5f};
        go.addComponent<bs::CanvasGroup>();
    });
    // Begin reads the current alpha into from, and a zero duration writes the end value within the
    // call, so no frame has to run.
    TweenAlphaCanvas& a = TweenAlphaCanvas::Begin(both, 0.f, 0.2f);
    EXPECT_FLOAT_EQ(a.from, 0.5f);
    EXPECT_FLOAT_EQ(both.getComponent<bs::Image>()->color.a, 0.2f);
    // The group is left at 1: only the first target found is written, otherwise the element would
    // be faded twice.
    EXPECT_FLOAT_EQ(both.getComponent<bs::CanvasGroup>()->alpha, 1.f);
    EXPECT_FALSE(a.enabled()) << "a zero duration ends at once";

    bs::GameObject& mesh = element([](bs::GameObject& go) { go.addComponent<bs::MeshRenderer>(); });
    TweenAlphaCanvas::Begin(mesh, 0.f, 0.3f);
    EXPECT_FLOAT_EQ(mesh.getComponent<bs::MeshRenderer>()->material().color.a, 0.3f);

    bs::GameObject& label = element([](bs::GameObject& go) { go.addComponent<bs::Text>().color = {0.2f, 0.4f, 0.6f, 0.9f}; });
    TweenAlphaCanvas& t = TweenAlphaCanvas::Begin(label, 0.f, 0.25f);
    EXPECT_FLOAT_EQ(t.from, 1.f) << "a label's alpha reads as 1";
    const bs::Color c = label.getComponent<bs::Text>()->color;
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.4f) << "the label keeps its colour";

    bs::GameObject& group = element([](bs::GameObject& go) { go.addComponent<bs::CanvasGroup>(); });
    TweenAlphaCanvas::Begin(group, 0.f, 0.4f);
    EXPECT_FLOAT_EQ(group.getComponent<bs::CanvasGroup>()->alpha, 0.4f);
}

TEST_F(Tweens, AlphaAndColourStayWithinTheirEndsWhileTheSizeOvershoots) {
    // One element carries a target for each tween: alpha prefers the image and colour prefers the
    // label, so neither may touch the other's.
    bs::GameObject& go = element([](bs::GameObject& g) {
        g.addComponent<bs::Image>().color = {0, 0, 0, 1};
        g.addComponent<bs::Text>().color = {0, 0, 0, 1};
    });
    // A curve that overshoots to 1.5 at the middle and ends at 1.
    const std::vector<bs::Vec2> overshoot{{0.f, 0.f}, {0.5f, 1.5f}, {1.f, 1.f}};
    TweenAlphaCanvas& alpha = TweenAlphaCanvas::Begin(go, 1.f, 0.5f);
    alpha.from = 1.f;
    alpha.animationCurve = overshoot;
    TweenColorCanvas& colour = TweenColorCanvas::Begin(go, 1.f, {1, 1, 1, 1});
    colour.animationCurve = overshoot;
    TweenRectSize& size = TweenRectSize::Begin(go, 1.f, {200.f, 40.f});
    size.animationCurve = overshoot;
    EXPECT_EQ(size.from, bs::Vec2(100.f, 40.f));

    // Halfway, the curve gives 1.5. Alpha would be 1 - 0.5 * 1.5 = 0.25 but stops at its end of
    // 0.5, and red would be 1.5 but stops at 1. The size is let through: 100 + 100 * 1.5 = 250.
    alpha.sample(0.5f, false);
    colour.sample(0.5f, false);
    size.sample(0.5f, false);
    EXPECT_FLOAT_EQ(go.getComponent<bs::Image>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(go.getComponent<bs::Text>()->color.r, 1.f) << "the label is the colour tween's target";
    EXPECT_FLOAT_EQ(go.getComponent<bs::Image>()->color.r, 0.f);
    EXPECT_FLOAT_EQ(go.getComponent<bs::RectTransform>()->sizeDelta.x, 250.f);
}

TEST_F(Tweens, TheSizeTweenReArrangesItsTableAndForgetsTheSwitchWithoutOne) {
    bs::GameObject& table = world.engine().createHeldGameObject("Table");
    table.addComponent<bs::RectTransform>();
    auto& layout = table.addComponent<bs::UITable>();
    layout.columns = 1;
    bs::GameObject* cells[2];
    for (int i = 0; i < 2; ++i) {
        cells[i] = &world.engine().createHeldGameObject("Cell" + std::to_string(i), &table.transform());
        cells[i]->addComponent<bs::RectTransform>().sizeDelta = {50.f, 20.f};
    }
    world.engine().finishConstruction(table);
    // One step lets the table place its cells, so the position read next is a settled one.
    world.step();
    const float below = cells[1]->getComponent<bs::RectTransform>()->anchoredPosition.y;
    TweenRectSize& tween = TweenRectSize::Begin(*cells[0], 1.f, {50.f, 60.f});
    tween.updateTable = true;
    // The first cell grows from 20 to 60 high. No frame runs after this, so the table has to be
    // arranged again within the sample itself; positions further down have a smaller y.
    tween.sample(1.f, true);
    EXPECT_LT(cells[1]->getComponent<bs::RectTransform>()->anchoredPosition.y, below)
        << "the second cell moved down for the taller first";

    bs::GameObject& lone = element([](bs::GameObject&) {});
    TweenRectSize& alone = TweenRectSize::Begin(lone, 1.f, {10.f, 10.f});
    alone.updateTable = true;
    // There is no table to arrange, so the sample clears the switch and does not leave it on for
    // later ones.
    alone.sample(0.5f, false);
    EXPECT_FALSE(alone.updateTable);
}

TEST_F(Tweens, TheColourTweenOfAnElementWithNothingToColourReadsBlack) {
    bs::GameObject& go = element([](bs::GameObject&) {});
    // With a zero duration the end colour is applied at once, so Begin has to cope with having no
    // target to read or to write.
    TweenColorCanvas& t = TweenColorCanvas::Begin(go, 0.f, {1, 1, 1, 1});
    EXPECT_EQ(t.from, (bs::Color{0, 0, 0, 1}));
}

}  // namespace
