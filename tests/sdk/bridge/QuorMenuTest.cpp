/*
 * Operates the on-screen debug menu through simulated touches and checks where it is drawn, how
 * its folders are navigated and which plugin calls its buttons make. The fixture starts a core,
 * switches its menu on and reads the widgets recorded in the last GUI pass. Tests find a button by
 * its exact text, press it at its centre over several frames, and read the current folder back
 * from the title box. Because state is visible only after a pass has been drawn, each action is
 * followed by at least one frame before it is checked.
 */
#include <gtest/gtest.h>

#include "platform/gui/GUI.h"
#include "platform/gui/GuiModule.h"
#include "sdk/bridge/QuorEventsTestWorld.h"
#include "sdk/bridge/QuorMenu.h"

namespace {

using namespace sdktest;
using bs::GuiWidgetKind;

// The box text is this prefix followed by the folder name, so position() can find the menu by the
// prefix and return the rest.
const std::string kTitle = "Custom Code Debug Menu\nPlugin: Quor Events\nCurrent Position: ";

// Holds one running core with its menu open at Main. Calls and log lines from start-up are
// discarded, so a test sees just what its own presses cause.
class QuorMenuTest : public testing::Test {
protected:
    void SetUp() override {
        core = &w.start();
        gui = w.world.engine().module<bs::GuiModule>();
        ASSERT_NE(gui, nullptr);
        core->DebugMenu = true;
        // The menu must have been drawn before a widget can be looked up.
        w.world.runFrames(2);
        w.takeCalls();
        w.log.clear();
    }

    const bs::GuiWidgetRecord* widget(GuiWidgetKind kind, const std::string& text) const {
        return gui->context().findWidget(kind, text);
    }
    // Strips the prefix from the title box, so a box ending in "Current Position: AD API" gives
    // "AD API". The fallback text differs from the folder names used here, so a hidden menu cannot
    // pass for an open folder.
    std::string position() const {
        for (const bs::GuiWidgetRecord& r : gui->context().lastPassWidgets())
            if (r.kind == GuiWidgetKind::Box && r.text.rfind(kTitle, 0) == 0)
                return r.text.substr(kTitle.size());
        return "(no menu)";
    }
    // Presses a button as a finger would: down and up over it, on passes after it was first drawn.
    void press(const std::string& text) {
        // Draws the folder opened by a previous press, whose buttons would otherwise not be found
        // yet.
        w.world.step();
        const bs::GuiWidgetRecord* button = widget(GuiWidgetKind::Button, text);
        // A fatal failure leaves this helper but not its caller, so pressPath() goes on with the
        // next name and may report further missing buttons.
        ASSERT_NE(button, nullptr) << "no button \"" << text << "\" in " << position();
        // Copied out before more frames run, because the record describes a pass that the next
        // ones replace.
        const bs::Vec2 at = button->rect.center();
        gui->context().setPointer(at, true);
        w.world.step();
        gui->context().setPointer(at, false);
        w.world.step();
        // Takes the pointer off the screen. Folders lay their buttons on a common grid, so a
        // pointer left here could rest on a button of the folder just opened.
        gui->context().clearPointer();
        w.world.step();
    }
    void pressPath(const std::vector<std::string>& path) {
        for (const std::string& text : path) press(text);
    }

    QuorEventsWorld w;
    Core* core = nullptr;
    bs::GuiModule* gui = nullptr;
};

TEST_F(QuorMenuTest, LayoutOnAPortraitPhone) {
    // On the 1080 by 1920 test screen the menu takes the right half: x starts at 540, and the
    // title is 5 * 240 = 1200 high.
    const bs::GuiRect title(540, 0, 540, 1200);
    const bs::GuiWidgetRecord* box = widget(GuiWidgetKind::Box, kTitle + "Main");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect, title);
    ASSERT_TRUE(Core::newMenu);
    const QuorEvents::UI::MenuFolder& root = Core::newMenu->current();
    // Three columns share the 540 wide half, giving 180 each, and 240 is an eighth of the screen
    // height.
    EXPECT_EQ(root.dx, 180);
    EXPECT_EQ(root.dy, 240);
    ASSERT_TRUE(root.currentFolderLableStyle);
    EXPECT_EQ(root.currentFolderLableStyle->fontSize, 30);
    // A selected button borrows the hover background of the current skin instead of having one of
    // its own.
    EXPECT_EQ(root.selectedButtonStyle->normal.background, bs::GUI::skin().button.hover.background);

    press("AD API");
    EXPECT_EQ(position(), "AD API");
    struct Cell {
        const char* text;
        bs::GuiRect rect;
    };
    // Cells fill row by row from one cell height below the top. Interstitial is in the second
    // column of the second row: x = 540 + 180 = 720, y = 2 * 240 = 480.
    const Cell cells[] = {
        {"Back", {540, 240, 180, 240}},          {"Disable\nAds", {720, 240, 180, 240}},
        {"Enable\nCross", {900, 240, 180, 240}}, {"Banner", {540, 480, 180, 240}},
        {"Interstitial", {720, 480, 180, 240}},  {"Rewarded", {900, 480, 180, 240}},
    };
    for (const Cell& c : cells) {
        const bs::GuiWidgetRecord* b = widget(GuiWidgetKind::Button, c.text);
        ASSERT_NE(b, nullptr) << c.text;
        EXPECT_EQ(b->rect, c.rect) << c.text;
    }
}

TEST_F(QuorMenuTest, BackAndCloseFindTheWayHome) {
    pressPath({"AD API", "Banner"});
    EXPECT_EQ(position(), "Banner");
    press("Back");
    EXPECT_EQ(position(), "AD API");
    press("Back");
    EXPECT_EQ(position(), "Main");
    pressPath({"Social API"});
    EXPECT_EQ(position(), "Social API");

    // Called from inside Social API on purpose: closing also returns the menu to its root, which
    // the reopened menu shows below.
    core->CloseDebugMenu();
    EXPECT_FALSE(core->DebugMenu);
    // The last pass still holds the old widgets until another frame has been drawn.
    w.world.step();
    EXPECT_EQ(position(), "(no menu)");
    core->DebugMenu = true;
    w.world.step();
    EXPECT_EQ(position(), "Main");
    // The folder opened before the reset lies below the root and does not come back by itself.
    pressPath({"AD API", "Back"});
    EXPECT_EQ(position(), "Main");
}

TEST_F(QuorMenuTest, UnderCustomCodeTheStartupHostDrawsIt) {
    // With custom code enabled, an active DebugMenu flag does not mean that this core draws: the
    // flag is true after two frames, yet no title box is recorded.
    Core::customCodeEnable = true;
    Core::ccDebugMenu = true;
    w.world.runFrames(2);
    EXPECT_TRUE(core->DebugMenu);
    EXPECT_EQ(position(), "(no menu)");
}

// The last entry of path is the button under test and those before it are folders to open. The
// calls are compared in full and in order, so an extra query fails a row as surely as a missing
// one.
struct ButtonCase {
    const char* name;
    std::vector<std::string> path;
    std::vector<std::pair<std::string, std::string>> answers;  // method, scripted result
    std::vector<RecordedCall> calls;
    std::string logLine;
};

TEST_F(QuorMenuTest, EveryButtonMakesItsPluginCall) {
    // Name of the core's object, which the plugin receives so that it knows where to send its
    // answers.
    const RecordedArg me = RecordedArg::string("QuorEvents");
    const auto s = [](const char* text) { return RecordedArg::string(text); };
    // Labels must match to the character, including line breaks and trailing spaces. Two buttons
    // ask before they act: Disable Ads sends disableAd unless isAdDisabled answers true, and the
    // rewarded Show needs isRewardedVideoReady to answer true. The interstitial Show calls the
    // plugin straight away.
    const ButtonCase cases[] = {
        {"DisableAds",
         {"AD API", "Disable\nAds"},
         {},
         {eventCall("isAdDisabled"), eventCall("disableAd", {me, s("AdDisabledMessageHandler")})},
         ""},
        {"DisableAdsAlreadyOff",
         {"AD API", "Disable\nAds"},
         {{"isAdDisabled", "true"}},
         {eventCall("isAdDisabled")},
         "QuorEvents: Ad is already disabled"},
        {"EnableCross",
         {"AD API", "Enable\nCross"},
         {},
         {eventCall("enableCross", {me, s("onCrossClicked")})},
         ""},
        {"BannerAddListener",
         {"AD API", "Banner", "Add\nListener "},
         {},
         {eventCall("addAdListener", {me, s("banner")})},
         ""},
        {"BannerRemoveListener",
         {"AD API", "Banner", "Remove\nListener "},
         {},
         {eventCall("removeAdListener", {me, s("banner")})},
         ""},
        {"BannerWidth",
         {"AD API", "Banner", "Get\nWidth"},
         {{"getBannerWidth", "320"}},
         {eventCall("getBannerWidth")},
         ""},
        {"BannerHeight",
         {"AD API", "Banner", "Get\nHeight"},
         {{"getBannerHeight", "50"}},
         {eventCall("getBannerHeight")},
         ""},
        {"ShowBanner",
         {"AD API", "Banner", "Show\nBanner"},
         {},
         {eventCall("setBannerVisible", {RecordedArg::boolean(true)})},
         ""},
        {"HideBanner",
         {"AD API", "Banner", "Hide\nBanner"},
         {},
         {eventCall("setBannerVisible", {RecordedArg::boolean(false)})},
         ""},
        {"InterstitialAddListener",
         {"AD API", "Interstitial", "Add\nListener "},
         {},
         {eventCall("addAdListener", {me, s("interstitial")})},
         ""},
        {"InterstitialRemoveListener",
         {"AD API", "Interstitial", "Remove\nListener "},
         {},
         {eventCall("removeAdListener", {me, s("interstitial")})},
         ""},
        {"InterstitialIsReady",
         {"AD API", "Interstitial", "Is Ready"},
         {},
         {eventCall("isInterstitialReady")},
         ""},
        {"InterstitialShow", {"AD API", "Interstitial", "Show "}, {}, {eventCall("showInterstitial")}, ""},
        {"TimeAfterInterstitial",
         {"AD API", "Interstitial", "Time After\nInterstitial "},
         {},
         {eventCall("timeAfterInterstitial")},
         ""},
        {"RewardedAddListener",
         {"AD API", "Rewarded", "Add\nListener "},
         {},
         {eventCall("addAdListener", {me, s("rewardedVideo")})},
         ""},
        {"RewardedRemoveListener",
         {"AD API", "Rewarded", "Remove\nListener "},
         {},
         {eventCall("removeAdListener", {me, s("rewardedVideo")})},
         ""},
        {"RewardedShowWhenReady",
         {"AD API", "Rewarded", "Show "},
         {{"isRewardedVideoReady", "true"}},
         {eventCall("isRewardedVideoReady"), eventCall("showRewardedVideo")},
         ""},
        {"RewardedShowNotReady",
         {"AD API", "Rewarded", "Show "},
         {},
         {eventCall("isRewardedVideoReady")},
         ""},
        {"RewardedIsReady", {"AD API", "Rewarded", "Is Ready"}, {}, {eventCall("isRewardedVideoReady")}, ""},
        {"FacebookProfile", {"Social API", "FB API"}, {}, {}, "\"birthday\":\"2000:10:02\""},
        {"VkProfile", {"Social API", "VK API"}, {}, {}, "\"marital_status\":\"actively searching\""},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the menu back to Main whatever folder the previous row ended in, since each path
        // is given from the root. Closing also clears DebugMenu, hence the next line.
        core->CloseDebugMenu();
        core->DebugMenu = true;
        // Drops recorded calls and scripted answers. Otherwise the "true" from
        // RewardedShowWhenReady would still hold in RewardedShowNotReady and cause a second call.
        bs::test::resetPlugin(w.runtime());
        for (const auto& [method, value] : c.answers)
            bs::test::scriptResult(w.runtime(), "com.kelvo.events.Event", method, value);
        // Opening folders calls nothing.
        std::vector<std::string> folders(c.path.begin(), c.path.end() - 1);
        // For DisableAds this presses AD API alone; the button itself follows once the folders are
        // known to have called nothing.
        pressPath(folders);
        EXPECT_TRUE(w.takeCalls().empty());
        // Cleared after the folders are open, so that the log line looked for can come only from
        // the final press.
        w.log.clear();
        press(c.path.back());
        EXPECT_EQ(w.takeCalls(), c.calls);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(w.log.contains(c.logLine));
        }
    }
}

TEST_F(QuorMenuTest, SocialProfilesAreLoggedAndSwitchTheBridgeDebugOn) {
    // Establishes the starting state, without which the check after the press would not show that
    // the profile button switched the flag.
    EXPECT_FALSE(QuorEvents::NativeBridge::GetDebugMode());
    pressPath({"Social API", "VK API"});
    EXPECT_TRUE(w.log.contains("json social: "));
    EXPECT_TRUE(w.log.contains("\"gender\":\"female\""));
    EXPECT_TRUE(w.log.contains("\"birthday\":\"1990:02:20\""));
    EXPECT_TRUE(QuorEvents::NativeBridge::GetDebugMode());
    w.log.clear();
    // Pressed without reopening the folder: showing a profile leaves the menu in Social API.
    press("FB API");
    EXPECT_TRUE(w.log.contains("\"gender\":\"male\""));
    EXPECT_TRUE(w.log.contains("\"marital_status\":\"single\""));
}

}  // namespace
