/*
 * Checks the timing, easing and finishing of tweens, and the alpha and scale tweens built on them.
 * FactorLog records what the base class passes to onUpdate(), so the base can be tested without a
 * visible effect. The world runs in quarter-second frames, and a tween's first frame starts its
 * clock without advancing it. Over the default duration of one second, n frames therefore give n -
 * 1 steps of 0.25. Later tests use the same count on real objects.
 */
#include "platform/ui/UITweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITable.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Notes every factor the tweener base hands over.
class FactorLog : public UITweener {
public:
    std::vector<float> factors;
    std::vector<bool> finished;

protected:
    void onUpdate(float factor, bool isFinished) override {
        factors.push_back(factor);
        finished.push_back(isFinished);
    }
};

// Frames of a quarter second keep every sum of steps exact.
test::TestWorld::Options quarterSecondFrames() {
    test::TestWorld::Options o;
    // A quarter has an exact binary form, so adding steps brings no rounding error and the
    // recorded factors can be compared exactly.
    o.frameStep = 0.25f;
    o.fixedStep = 0.25f;
    return o;
}

class Tweens : public ::testing::Test {
protected:
    // The cap on a frame's time is raised above the 0.25 step, so a frame is not cut short.
    Tweens() : world(quarterSecondFrames()) { Time::setMaximumDeltaTime(1.f); }
    test::TestWorld world;
};

struct TimingCase {
    const char* name;
    UITweener::Style style;
    bool ignoreTimeScale;
    float timeScale;
    float delay;
    bool backwards;
    int frames;  // the first one only starts the clock
    float factor;
    bool stillEnabled;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenTiming : public Tweens, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, FactorAfterFrames) {
    const TimingCase& c = GetParam();
    auto& t = world.create("tween").addComponent<FactorLog>();
    t.style = c.style;
    t.ignoreTimeScale = c.ignoreTimeScale;
    t.delay = c.delay;
    // Turning round alone leaves the factor where it is; the reset then moves it to the start for
    // that direction, which is 1.
    if (c.backwards) {
        t.playReverse();
        t.resetToBeginning();
    }
    Time::setTimeScale(c.timeScale);
    world.runFrames(c.frames);
    // Stops here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(t.factors.empty());
    EXPECT_FLOAT_EQ(t.factors.back(), c.factor);
    EXPECT_EQ(t.enabled(), c.stillEnabled);
}

using Style = UITweener::Style;
// Reaching 1 on frame 5 does not finish a Once tween; frame 6 goes past the end, finishes and
// disables it. Loop at frame 7 has run 1.5, leaving 0.5. PingPong at frame 6 has run 1.25 and
// turned back to 0.75. At time scale 0.5 two steps add 0.125 each.
const TimingCase kTimingCases[] = {
    {"FirstUpdateSamplesTheStart", Style::Once, true, 1, 0, false, 1, 0.f, true},
    {"OnceHalfway", Style::Once, true, 1, 0, false, 3, 0.5f, true},
    {"OnceAtTheEndStillRuns", Style::Once, true, 1, 0, false, 5, 1.f, true},
    {"OncePastTheEndFinishes", Style::Once, true, 1, 0, false, 6, 1.f, false},
    {"LoopStartsAgain", Style::Loop, true, 1, 0, false, 7, 0.5f, true},
    {"PingPongTurnsAtTheEnd", Style::PingPong, true, 1, 0, false, 6, 0.75f, true},
    {"PingPongComesBackToTheStart", Style::PingPong, true, 1, 0, false, 9, 0.f, true},
    {"PingPongTurnsAgainAtTheStart", Style::PingPong, true, 1, 0, false, 10, 0.25f, true},
    {"GameTimeFollowsTheTimeScale", Style::Once, false, 0.5f, 0, false, 3, 0.25f, true},
    {"GameTimeStopsWhilePaused", Style::Once, false, 0.f, 0, false, 5, 0.f, true},
    {"RealTimeRunsWhilePaused", Style::Once, true, 0.f, 0, false, 3, 0.5f, true},
    {"DelayHoldsTheStart", Style::Once, true, 1, 0.5f, false, 3, 0.25f, true},
    {"BackwardsFromTheEnd", Style::Once, true, 1, 0, true, 3, 0.5f, true},
    {"BackwardsFinishesAtTheStart", Style::Once, true, 1, 0, true, 6, 0.f, false},
};

INSTANTIATE_TEST_SUITE_P(UITweener, TweenTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    UITweener::Method method;
    float at;
    float expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenShape : public Tweens, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TweenShape, MethodShapesTheFactor) {
    auto& t = world.create("tween").addComponent<FactorLog>();
    t.method = GetParam().method;
    EXPECT_NEAR(t.shape(GetParam().at), GetParam().expected, 1e-5f);
    // Whatever the method does in between, it must keep the ends at 0 and 1, or a tween would miss
    // its from and to values.
    EXPECT_NEAR(t.shape(0.f), 0.f, 1e-5f);
    EXPECT_NEAR(t.shape(1.f), 1.f, 1e-5f);
}

using Method = UITweener::Method;
// The ease values come from sine curves: at 0.5, EaseOut is sin(pi / 4), about 0.707, and EaseIn
// is 1 minus that. The two bounce results mirror each other and add up to 1.
const ShapeCase kShapeCases[] = {
    {"Linear", Method::Linear, 0.3f, 0.3f},
    {"EaseInStartsSlowly", Method::EaseIn, 0.5f, 1.f - std::sqrt(0.5f)},
    {"EaseOutStartsFast", Method::EaseOut, 0.5f, std::sqrt(0.5f)},
    {"EaseInOutIsSymmetric", Method::EaseInOut, 0.5f, 0.5f},
    {"EaseInOutSlowAtFirst", Method::EaseInOut, 0.25f, 0.25f - 1.f / (2.f * math::kPi)},
    {"BounceIn", Method::BounceIn, 0.5f, 0.765625f},
    {"BounceOut", Method::BounceOut, 0.5f, 0.234375f},
};

INSTANTIATE_TEST_SUITE_P(UITweener, TweenShape, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, CurveReshapesAfterTheMethodAndMayOvershoot) {
    auto& t = world.create("tween").addComponent<FactorLog>();
    // Values between keys are interpolated linearly: 0.25 is halfway to 1.2, giving 0.6, and 0.75
    // is halfway from 1.2 to 1, giving 1.1.
    t.animationCurve = {{0.f, 0.f}, {0.5f, 1.2f}, {1.f, 1.f}};
    EXPECT_NEAR(t.shape(0.25f), 0.6f, 1e-5f);
    EXPECT_NEAR(t.shape(0.75f), 1.1f, 1e-5f);
    EXPECT_NEAR(t.shape(1.5f), 1.f, 1e-5f) << "the raw factor is limited before the curve";
}

TEST_F(Tweens, FinishingSamplesTheEndOnceThenRaisesFinished) {
    auto& t = world.create("tween").addComponent<FactorLog>();
    int finished = 0;
    UITweener* current = nullptr;
    t.onFinished.subscribe(this, 0, [&] {
        ++finished;
        // The running tween can be read from inside the callback; after the frames it is null
        // again.
        current = UITweener::current();
    });
    world.runFrames(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(current, &t);
    EXPECT_EQ(UITweener::current(), nullptr);
    // Ten frames give six updates. The end is sampled twice, first on arrival and then with the
    // finished flag, and the disabled tween stays silent for the other four.
    EXPECT_EQ(t.factors, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.f}));
    EXPECT_EQ(t.finished, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(Tweens, ResetThenEnablePlaysAFinishedTweenFromTheStart) {
    GameObject& label = world.create("Score");
    auto& pop = label.addComponent<TweenScale>();
    pop.from = {1, 1, 1};
    pop.to = {2, 2, 2};
    world.runFrames(10);
    ASSERT_FALSE(pop.enabled());
    EXPECT_EQ(label.transform().localScale(), Vec3(2.f));

    pop.resetToBeginning();
    EXPECT_EQ(label.transform().localScale(), Vec3(1.f)) << "the start is applied at once";
    // The reset rewinds but does not enable, so a finished tween needs both calls to play again.
    pop.setEnabled(true);
    world.runFrames(3);
    EXPECT_EQ(label.transform().localScale(), Vec3(1.5f));
    world.runFrames(3);
    EXPECT_FALSE(pop.enabled());
    EXPECT_EQ(label.transform().localScale(), Vec3(2.f));
}

TEST_F(Tweens, EnablingAFinishedTweenWithoutResetDoesNotReplayIt) {
    auto& t = world.create("tween").addComponent<FactorLog>();
    world.runFrames(10);
    t.factors.clear();
    t.finished.clear();
    t.setEnabled(true);
    world.runFrames(3);
    // The factor is still 1. The first frame restarts the clock, the second goes past the end and
    // finishes again, and the third finds the tween disabled.
    EXPECT_EQ(t.factors, (std::vector<float>{1.f, 1.f}));
    EXPECT_EQ(t.finished, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t.enabled());
}

TEST_F(Tweens, ResetWhileRunningRestartsAndDisablingKeepsTheFactor) {
    auto& t = world.create("tween").addComponent<FactorLog>();
    world.runFrames(3);
    t.resetToBeginning();
    world.runFrames(2);
    // Two frames after the reset give one step, so a reset also starts the clock anew.
    EXPECT_FLOAT_EQ(t.tweenFactor(), 0.25f);
    t.setEnabled(false);
    world.runFrames(4);
    t.setEnabled(true);
    world.runFrames(2);
    // The four disabled frames add nothing. Enabling costs one frame for the clock, then a step
    // takes 0.25 to 0.5.
    EXPECT_FLOAT_EQ(t.tweenFactor(), 0.5f);
}

TEST_F(Tweens, BeginWithoutDurationAppliesTheEndAtOnce) {
    GameObject& go = world.create("Panel");
    TweenScale& s = TweenScale::begin(go, 0.f, {3, 3, 3});
    EXPECT_EQ(go.transform().localScale(), Vec3(3.f));
    EXPECT_FALSE(s.enabled());
    EXPECT_EQ(&TweenScale::begin(go, 1.f, {1, 1, 1}), &s) << "the existing tween is reused";
    EXPECT_TRUE(s.enabled());
    // The second begin() starts from the scale the object has now, 3, so halfway to 1 is 2.
    EXPECT_EQ(s.from, Vec3(3.f));
    world.runFrames(3);
    EXPECT_EQ(go.transform().localScale(), Vec3(2.f));
}

TEST_F(Tweens, AlphaGoesToTheCanvasGroupElseTheImage) {
    GameObject& both = world.create("Both");
    auto& image = both.addComponent<Image>();
    auto& group = both.addComponent<CanvasGroup>();
    // With both components present the group takes the alpha and the image's own colour stays as
    // it was.
    TweenAlpha::begin(both, 0.f, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 1.f);

    GameObject& only = world.create("Image");
    auto& lone = only.addComponent<Image>();
    lone.color = {0.2f, 0.4f, 0.6f, 1.f};
    TweenAlpha::begin(only, 1.f, 0.f);
    world.runFrames(3);
    EXPECT_EQ(lone.color, (Color{0.2f, 0.4f, 0.6f, 0.5f})) << "only the alpha changes";
}

TEST_F(Tweens, AlphaStaysWithinItsEndsWhileScaleOvershoots) {
    GameObject& go = world.create("Pop");
    go.addComponent<CanvasGroup>();
    auto& alpha = go.addComponent<TweenAlpha>();
    auto& scale = go.addComponent<TweenScale>();
    alpha.from = 0.f;
    alpha.to = 1.f;
    scale.from = {1, 1, 1};
    scale.to = {2, 2, 2};
    for (UITweener* t : std::vector<UITweener*>{&alpha, &scale})
        t->animationCurve = {{0, 0}, {0.5f, 1.5f}, {1, 1}};
    // Frame 3 has a raw factor of 0.5, which the curve lifts to 1.5. Alpha is held at its end
    // value 1, while scale goes on to 1 + 1.5 x 1 = 2.5.
    world.runFrames(3);
    EXPECT_FLOAT_EQ(go.getComponent<CanvasGroup>()->alpha, 1.f);
    EXPECT_EQ(go.transform().localScale(), Vec3(2.5f));
}

TEST_F(Tweens, ScaleRearrangesTheTableAboveItOrForgetsIt) {
    GameObject& table = world.create("Stars");
    table.addComponent<RectTransform>().sizeDelta = Vec2(0.f);
    table.addComponent<UITable>();
    GameObject& first = world.engine().createGameObject("a", &table.transform());
    first.addComponent<RectTransform>().sizeDelta = {10, 10};
    GameObject& second = world.engine().createGameObject("b", &table.transform());
    auto& secondRect = second.addComponent<RectTransform>();
    secondRect.sizeDelta = {10, 10};
    // Lets the table arrange itself once, so that before is a laid-out position and not the
    // initial one.
    world.step();
    const float before = secondRect.localPivotPosition().x;
    auto& grow = first.addComponent<TweenScale>();
    grow.to = {3, 3, 3};
    grow.duration = 0.5f;
    grow.updateTable = true;
    world.runFrames(4);
    // The first child grows from 10 to 30 wide, which pushes the second along by 20.
    EXPECT_FLOAT_EQ(secondRect.localPivotPosition().x, before + 20.f);
    EXPECT_TRUE(grow.updateTable);

    GameObject& loose = world.create("loose");
    auto& alone = loose.addComponent<TweenScale>();
    alone.updateTable = true;
    world.runFrames(2);
    // With no table above the object, the flag is switched off, so later updates have nothing to
    // rearrange.
    EXPECT_FALSE(alone.updateTable);
}

}  // namespace
}  // namespace bs
