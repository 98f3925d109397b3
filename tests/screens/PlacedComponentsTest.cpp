/*
 * Checks the size, alpha and colour tweens and the notch fix on the objects that the menu and
 * battle scenes really contain, so wrong values in the scenes fail here as well as wrong code.
 * Each test starts the game, brings up the screen it needs and samples a rectangle, colour or
 * alpha as time passes. The tween tests look at several moments, because a single sample could not
 * tell a pulse from a one-off change. The notch test runs once per screen size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScreensWorld.h"
#include "battle/ProgressController.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/FixIphoneX.h"
#include "screens/MenuUIController.h"
#include "screens/TweenAlphaCanvas.h"
#include "screens/TweenColorCanvas.h"
#include "screens/TweenRectSize.h"

// The interface tweens and the notch fix as the real scenes place them.
namespace {

class Placed : public screens_test::ScreensTest {
protected:
    // The screen size is shared by the whole process, so the notch sizes must not leak into later
    // tests.
    ~Placed() override { bs::Screen::setSize(1280, 720); }

    ProgressController& progress() { return *world->engine().findObjectOfType<ProgressController>(); }
    bs::RectTransform& rect(const std::string& path) {
        bs::GameObject* go = find(path);
        EXPECT_TRUE(go) << path;
        return *go->getComponent<bs::RectTransform>();
    }
    bs::Color labelColor(const std::string& path) {
        bs::GameObject* go = find(path);
        EXPECT_TRUE(go) << path;
        return go->getComponent<bs::Text>()->color;
    }
};

TEST_F(Placed, ThePlayButtonSwellsAndShrinksBackInRealTimeEvenWhenTheGameIsStopped) {
    start();
    ASSERT_TRUE(find("Canvas/PlayButton")->getComponent<TweenRectSize>());
    // With game time stopped, only a tween that counts real time can still move.
    bs::Time::setTimeScale(0.f);
    const bs::Vec2 authored{340.f, 110.f};
    float widest = 0.f, narrowestAfterWidest = 1e9f;
    // 170 steps of 0.01 make 1.7 seconds, enough for the button to swell and come back.
    for (int i = 0; i < 170; ++i) {
        world->runSeconds(0.01f);
        const bs::Vec2 size = rect("Canvas/PlayButton").sizeDelta;
        EXPECT_GE(size.x, authored.x - 0.01f);
        EXPECT_LE(size.x, 356.01f);
        // Each new widest value also resets the narrowest, so only shrinking after the peak
        // counts. For widths 340, 356, 341 the result is 356 and 341. Without the reset the
        // starting 340 would pass the last check even if the button never shrank.
        if (size.x > widest) {
            widest = size.x;
            narrowestAfterWidest = size.x;
        }
        narrowestAfterWidest = std::min(narrowestAfterWidest, size.x);
    }
    EXPECT_GT(widest, 354.f) << "it swells within the first second";
    EXPECT_LT(narrowestAfterWidest, 342.f) << "and comes back to its authored size";
    EXPECT_TRUE(world->press("Canvas/PlayButton")) << "a pulsing button still takes the press";
}

TEST_F(Placed, TheWinPanelsStarsFadeInThroughTheirGroupAndTheHeaderGlows) {
    start();
    playBattle();
    progress().OnWin();
    ASSERT_TRUE(world->runUntil([&] { return shown("Canvas/WinPanel"); }, 2.f));
    bs::GameObject* stars = find("Canvas/WinPanel/Stars");
    ASSERT_TRUE(stars);
    auto* group = stars->getComponent<bs::CanvasGroup>();
    ASSERT_TRUE(group);
    ASSERT_TRUE(stars->getComponent<TweenAlphaCanvas>());
    // Read as soon as the panel shows, while the fade has hardly begun. The later samples, at
    // about 0.07 and 0.17 seconds, find it under way and then finished.
    EXPECT_LT(group->alpha, 0.2f) << "the stars come up from nothing";
    const bs::Color first = labelColor("Canvas/WinPanel/Header/Label");

    world->runSeconds(0.07f);
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 1.f);
    world->runSeconds(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_FALSE(stars->getComponent<TweenAlphaCanvas>()->enabled()) << "a one-off fade stops at its end";

    world->runSeconds(0.7f);
    const bs::Color glow = labelColor("Canvas/WinPanel/Header/Label");
    // Blue is the channel to watch: white turns golden by losing blue, while alpha stays at 1.
    // This sample is about 0.87 seconds after the panel appeared, and the next, 1.2 seconds later,
    // finds the blue returning.
    EXPECT_LT(glow.b, first.b - 0.3f) << "the header turns golden";
    EXPECT_FLOAT_EQ(glow.a, 1.f);
    world->runSeconds(1.2f);
    EXPECT_GT(labelColor("Canvas/WinPanel/Header/Label").b, glow.b + 0.3f) << "and back towards white";
}

TEST_F(Placed, TheDefeatHeaderTurnsRedOnceAndStays) {
    start();
    playBattle();
    progress().OnLose();
    world->runFrames(1);
    EXPECT_GT(labelColor("Canvas/LosePanel/Header/Label").g, 0.9f);
    world->runSeconds(0.8f);
    const bs::Color red = labelColor("Canvas/LosePanel/Header/Label");
    EXPECT_NEAR(red.g, 0.62f, 0.01f);
    EXPECT_NEAR(red.r, 1.f, 0.01f);
    // Another second at the same green value shows that this tween does not swing back as the win
    // header does.
    world->runSeconds(1.f);
    EXPECT_NEAR(labelColor("Canvas/LosePanel/Header/Label").g, 0.62f, 0.01f);
}

TEST_F(Placed, TheNoticesTapHintPulsesWhileItsBoxStaysSolid) {
    start();
    MenuUIController::OnNoInternet.raise();
    world->runFrames(1);
    bs::GameObject* tap = find("NoInternetPanel/Notice/Box/Tap");
    ASSERT_TRUE(tap);
    ASSERT_TRUE(tap->getComponent<TweenAlphaCanvas>());
    EXPECT_FLOAT_EQ(find("NoInternetPanel/Notice/Box")->getComponent<bs::Image>()->color.a, 1.f);
    bool dimmed = false, backAfterDimming = false;
    // The 1.5 seconds sampled here fit inside the notice's three, so the hint is on screen
    // throughout.
    for (int i = 0; i < 150; ++i) {
        world->runSeconds(0.01f);
        const float a = tap->getComponent<bs::Text>()->color.a;
        EXPECT_GE(a, 0.45f - 1e-4f);
        if (a < 0.5f) dimmed = true;
        // A high alpha counts only after a dim one, because the hint may start out bright.
        if (dimmed && a > 0.95f) backAfterDimming = true;
    }
    EXPECT_TRUE(dimmed);
    EXPECT_TRUE(backAfterDimming);
}

struct NotchCase {
    const char* what;
    int width, height;
    float shift;  // how far the corner elements move inwards
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const NotchCase& c, std::ostream* os) { *os << c.what; }

class PlacedNotch : public Placed, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(PlacedNotch, TheHudCornersMoveInwardsOnlyOnTheNotchedPhones) {
    const NotchCase& c = GetParam();
    // The hook runs once the world exists but before the menu is reached, so the scenes load with
    // the size already in place.
    start(screens_test::kQuickAds, [&] { bs::Screen::setSize(c.width, c.height); });
    playBattle();
    ASSERT_EQ(bs::Screen::width(), c.width);
    ASSERT_TRUE(find("Canvas/PauseButton")->getComponent<FixIphoneX>());
    ASSERT_TRUE(find("Canvas/ScoreLabel")->getComponent<FixIphoneX>());
    const bs::RectTransform& pause = rect("Canvas/PauseButton");
    // The button hangs from the right edge, so inwards is negative: -24 - 60 = -84 on a notched
    // screen. The score label mirrors it with 24 + 60 = 84. Both keep their size, so they are
    // moved and not squeezed.
    EXPECT_FLOAT_EQ(pause.anchoredPosition.x, -24.f - c.shift);
    EXPECT_FLOAT_EQ(pause.anchoredPosition.y, -24.f);
    EXPECT_EQ(pause.sizeDelta, bs::Vec2(96.f, 96.f));
    const bs::RectTransform& score = rect("Canvas/ScoreLabel");
    EXPECT_FLOAT_EQ(score.anchoredPosition.x, 24.f + c.shift);
    EXPECT_EQ(score.sizeDelta, bs::Vec2(260.f, 56.f));
    EXPECT_TRUE(world->press("Canvas/PauseButton")) << "the moved button still pauses";
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Pause);
}

// Cases are named by index, because test names cannot hold the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(Sizes, PlacedNotch,
                         ::testing::Values(NotchCase{"1125x2436", 1125, 2436, 60.f}, NotchCase{"828x1792", 828, 1792, 60.f},
                                           NotchCase{"1242x2688", 1242, 2688, 60.f},
                                           NotchCase{"1280x720 is left alone", 1280, 720, 0.f},
                                           NotchCase{"1080x2340 is left alone", 1080, 2340, 0.f}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
