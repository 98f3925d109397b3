/*
 * Plays the game in a window at three sizes and judges its screens by the colour of their pixels.
 * Each test opens the menu, drives the UI or raises a game event, lets some game time pass and
 * then calls shoot(), which steps the world once and keeps the frame's pixels. share() reads those
 * kept pixels but takes the element's rectangle as it is now, so a screen has to be shot again
 * after a change before its colours are checked. onScreen() and overlap() work on rectangles alone
 * and need no pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "WindowedScreensTest.h"
#include "battle/ProgressController.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "screens/MenuUIController.h"

namespace {

using screens_test::PixelTest;
using screens_test::Rgb;
using screens_test::Size;

// Red must lead blue by more than 15, so plain white (255, 255, 255) does not count as cream.
bool cream(Rgb p) { return p.r > 215 && p.g > 190 && p.b > 150 && p.r > p.b + 15; }
bool green(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 30; }
// Overlaps with gold: (250, 180, 50) passes both. These tests tell an element from what surrounds
// it, not every colour from every other.
bool orange(Rgb p) { return p.r > 190 && p.g > 90 && p.g < 200 && p.b < 110 && p.r > p.g + 30; }
bool blue(Rgb p) { return p.b > p.r + 50 && p.b > 120; }
bool gold(Rgb p) { return p.r > 190 && p.g > 150 && p.b < 120; }
// Leans to the blue side: blue may exceed red by up to 44, red may exceed blue by at most 4. A
// gold pixel fails because its red is far above its blue.
bool grey(Rgb p) { return std::abs(p.r - p.b) < 45 && p.b > p.r - 5 && p.r > 60 && p.r < 190; }
// Looser than blue, for darker shades: (50, 100, 95) is water but not blue.
bool water(Rgb p) { return p.b > 90 && p.b > p.r + 30; }

class ScreensDisplay : public screens_test::WindowedScreensTest {
protected:
    // The level card of the layout on show: beside the shop, or above it on a portrait screen.
    std::string chooser() const { return shown("Canvas/LevelChooserTall") ? "Canvas/LevelChooserTall" : "Canvas/LevelChooser"; }

    // Whether two elements' rectangles (their headers included: the top 42 units) cross.
    bool overlap(const std::string& a, const std::string& b) const {
        // Both elements must be on show, since their rectangles are read straight from what find()
        // returns.
        const bs::UiRect ra = find(a)->getComponent<bs::RectTransform>()->screenRect();
        const bs::UiRect rb = find(b)->getComponent<bs::RectTransform>()->screenRect();
        // The header is 42 layout units, while screenRect() is in pixels, so it is scaled by the
        // element's own ratio: a panel 400 units high drawn 200 pixels high has a header of 21
        // pixels.
        const float headerA = 42.f * ra.height / find(a)->getComponent<bs::RectTransform>()->rect().height;
        const float headerB = 42.f * rb.height / find(b)->getComponent<bs::RectTransform>()->rect().height;
        // Y grows upwards, so a header is added to its element's top edge. The comparisons are
        // strict: rectangles that only touch do not overlap.
        return ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height + headerB &&
               rb.y < ra.y + ra.height + headerA;
    }

    void battle() {
        playBattle();
        world->runSeconds(1.f);
    }
    ProgressController& progress() { return *world->engine().findObjectOfType<ProgressController>(); }
};

TEST_P(ScreensDisplay, MenuWithAnOpenLevelItsStarsAndTheShop) {
    // The progress is written in the hook that open() runs while the game starts, so that the menu
    // already finds it there.
    open(screens_test::kQuickAds, [] { PrefsHelper::SetInt("PassedLevel", 3); });
    ASSERT_TRUE(world->press(chooser() + "/ArrowLeft"));
    world->runSeconds(0.5f);
    shoot("menu-won-level");
    EXPECT_GT(share(chooser() + "/Unlocked/Star1", gold), 0.4) << "a won level's gold star";
    EXPECT_GT(share(chooser(), cream), 0.3) << "the level card";
    EXPECT_GT(share("Canvas/PlayButton", green), 0.5);
    EXPECT_GT(share("Canvas/UpgradePanel/UpgradeButton", orange), 0.3) << "the shop's buy button";
    EXPECT_GT(share("Canvas/SettingsButton", blue), 0.3);
    for (const std::string& path : {chooser(), std::string("Canvas/UpgradePanel"), std::string("Canvas/PlayButton"),
                                    std::string("Canvas/GlobalScore")})
        EXPECT_TRUE(onScreen(path)) << path;
    EXPECT_FALSE(overlap(chooser(), "Canvas/UpgradePanel")) << "the level card and the shop side by side or one above the other";

    // Back from the won level to the one still to be won, where the same star must now be grey.
    ASSERT_TRUE(world->press(chooser() + "/ArrowRight"));
    world->runFrames(2);
    shoot("menu-next-level");
    EXPECT_GT(share(chooser() + "/Unlocked/Star1", grey), 0.4) << "the next level's grey star";
}

TEST_P(ScreensDisplay, MenuWithALockedLevel) {
    open();
    ASSERT_TRUE(world->press(chooser() + "/ArrowRight"));
    world->runSeconds(0.5f);
    shoot("menu-locked-level");
    EXPECT_GT(share(chooser() + "/Locked/Lock", gold), 0.3) << "the lock";
    // A locked level shows its Locked part in place of the Unlocked one, so the lookup must find
    // nothing.
    EXPECT_EQ(find(chooser() + "/Unlocked"), nullptr);
}

TEST_P(ScreensDisplay, SettingsPanelOverTheBackdrop) {
    open();
    shoot("menu-before-settings");
    // Measured before the panel opens, because the next shoot() replaces the pixels.
    const double playGreen = share("Canvas/PlayButton", green);
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runSeconds(0.5f);
    shoot("settings");
    EXPECT_GT(share("Canvas/SettingsPanel", cream), 0.3);
    EXPECT_GT(share("Canvas/SettingsPanel/SoundButton", green), 0.3);
    EXPECT_GT(share("Canvas/SettingsPanel/PrivacyButton", blue), 0.3);
    // Darkening shrinks the gaps between channels that green() needs: (90, 200, 60) passes, but at
    // 30% it is (27, 60, 18), and 60 is not above 27 + 40. The share must drop below half of what
    // it was, for example from 0.8 to under 0.4.
    EXPECT_LT(share("Canvas/PlayButton", green), playGreen * 0.5) << "the backdrop darkens the menu behind";
}

TEST_P(ScreensDisplay, BattleAndItsPause) {
    open();
    battle();
    shoot("battle");
    // The element serves only as a place to look: the middle half of its rectangle shows the sea.
    EXPECT_GT(share("Canvas/HealthBars", water), 0.3) << "the sea in the middle of the screen";
    EXPECT_GT(share("Canvas/PauseButton", blue), 0.3);
    EXPECT_TRUE(onScreen("Canvas/PauseButton"));
    EXPECT_TRUE(onScreen("Canvas/ProgressBar"));
    ASSERT_TRUE(world->press("Canvas/PauseButton"));
    world->runSeconds(0.5f);
    shoot("pause");
    EXPECT_GT(share("Canvas/PausePanel", cream), 0.1);
    EXPECT_GT(share("Canvas/PausePanel/ResumeButton", green), 0.5);
    EXPECT_GT(share("Canvas/PausePanel/RestartButton", orange), 0.3);
    EXPECT_GT(share("Canvas/PausePanel/MenuButton", blue), 0.3);
    EXPECT_TRUE(onScreen("Canvas/PausePanel"));
}

TEST_P(ScreensDisplay, WinPanelWithBothRewards) {
    open();
    battle();
    // Set before OnWin(), so the score is in place when the win is handled.
    PrefsHelper::SetInt("CurrentScore", 85);
    progress().OnWin();
    world->runSeconds(0.7f);
    shoot("win");
    EXPECT_GT(share("Canvas/WinPanel/TakeButton", green), 0.3);
    EXPECT_GT(share("Canvas/WinPanel/GetButton", orange), 0.3);
    EXPECT_GT(share("Canvas/WinPanel/Stars/Star1", gold), 0.4);
    EXPECT_TRUE(onScreen("Canvas/WinPanel"));
}

TEST_P(ScreensDisplay, LosePanel) {
    open();
    battle();
    progress().OnLose();
    world->runSeconds(0.5f);
    shoot("lose");
    EXPECT_GT(share("Canvas/LosePanel", cream), 0.2);
    EXPECT_GT(share("Canvas/LosePanel/RestartButton", green), 0.5);
    EXPECT_GT(share("Canvas/LosePanel/MenuButton", blue), 0.3);
    EXPECT_TRUE(onScreen("Canvas/LosePanel"));
}

TEST_P(ScreensDisplay, NoInternetNoticeOverTheMenu) {
    open();
    // Raises the event directly, so the notice appears without any change to the real connection.
    // Its panel is a root of its own, not a child of Canvas.
    MenuUIController::OnNoInternet.raise();
    world->runFrames(2);
    shoot("no-internet");
    EXPECT_GT(share("NoInternetPanel/Notice/Box", cream), 0.3);
    EXPECT_GT(share("NoInternetPanel/Notice/Box/Icon", orange), 0.3);
    EXPECT_TRUE(onScreen("NoInternetPanel/Notice/Box"));
}

// The size's name also ends up in the screenshot's file name. Any name other than "tall" or
// "portrait" becomes "Wide" here, and GoogleTest needs distinct test names, so a fourth size needs
// its own branch.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreensDisplay,
                         ::testing::Values(Size{"1280x720", 1280, 720}, Size{"tall", 1280, 590}, Size{"portrait", 405, 880}),
                         [](const auto& info) { const std::string n = info.param.name; return std::string(n == "tall" ? "Tall" : n == "portrait" ? "Portrait" : "Wide"); });

}  // namespace
