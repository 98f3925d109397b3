/*
 * Drives the host's debug menu inside a running game and checks where its widgets are drawn, which
 * state a button leads to and what reaches the plugin. The fixture plays start-up through to the
 * scene "Menu", turns the menu on and hands the test a world that has already drawn it. Widgets
 * are found by kind and text in the GUI module's context, so a test that changes the menu's state
 * steps a frame before it looks for the widgets of the new state.
 */
#include <gtest/gtest.h>

#include <string>

#include "analytics/EventManager.h"
#include "desktop/DesktopAdOverlay.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/QuorEvents.h"
#include "services/CustomResourcesManager.h"
#include "support/StartupFlow.h"

namespace {

using CustomCode::CustomResourcesManager;
using State = CustomResourcesManager::DebugMenuState;
using SdkCore = QuorEvents::QuorEvents;

// The host's menu on a 1080 x 1920 portrait screen, drawn and pressed through the engine's GUI pass.
class HostDebugMenuTest : public ::testing::Test {
protected:
    // The screen size is set before the world is made, so start-up already sees the portrait size
    // that the expected rectangles are computed from. EXPECT is used because an ASSERT cannot
    // return from a constructor.
    HostDebugMenuTest() {
        bs::Screen::setSize(1080, 1920);
        world = std::make_unique<bs::test::TestWorld>(bs::test::startupOptions());
        EXPECT_TRUE(world->runUntil([] { return bs::SceneManager::activeScene().name == "Menu"; }, 10.f));
        host().debugMenu = true;
        world->runFrames(2);
    }
    ~HostDebugMenuTest() override {
        // The world goes first, so it never runs at the restored size.
        world.reset();
        bs::Screen::setSize(previous.x, previous.y);
    }
    static CustomResourcesManager& host() { return *CustomResourcesManager::Instance; }
    // Gives null when the context has no such widget, which is how the tests check that something
    // is not drawn.
    const bs::GuiWidgetRecord* widget(bs::GuiWidgetKind kind, const std::string& text) const {
        return world->engine().module<bs::GuiModule>()->context().findWidget(kind, text);
    }
    bool press(const std::string& text) { return bs::test::pressGuiButton(*world, text); }

    // Initialised before the constructor body runs, so it holds the size from before setSize and
    // the destructor can put it back.
    const glm::ivec2 previous{bs::Screen::width(), bs::Screen::height()};
    bs::test::LogCapture log;
    std::unique_ptr<bs::test::TestWorld> world;
};

TEST_F(HostDebugMenuTest, TheMainMenuIsLaidOutOnTheScreensGridAndSwitchesTheDebugModesOn) {
    EXPECT_EQ(host().dx, 180);
    EXPECT_EQ(host().dy, 240);
    const bs::GuiWidgetRecord* box =
        widget(bs::GuiWidgetKind::Box, "Custom Code Debug Menu\nPlugin: Custom Code\nCurrent Position: Plugins");
    ASSERT_NE(box, nullptr);
    // With cells of 180 x 240 the box is three columns wide and five rows high (3 * 180 = 540, 5 *
    // 240 = 1200) and starts at the middle of the screen.
    EXPECT_EQ(box->rect, (bs::GuiRect{540, 0, 540, 1200}));
    const bs::GuiWidgetRecord* countora = widget(bs::GuiWidgetKind::Button, "Countora");
    const bs::GuiWidgetRecord* sdk = widget(bs::GuiWidgetKind::Button, "QuorEvents");
    ASSERT_TRUE(countora && sdk);
    // Both buttons sit one row down (y = 240); the second starts one column further right, 540 +
    // 180 = 720.
    EXPECT_EQ(countora->rect, (bs::GuiRect{540, 240, 180, 240}));
    EXPECT_EQ(sdk->rect, (bs::GuiRect{720, 240, 180, 240}));
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Exit"), nullptr) << "no exit in the main state";
    EXPECT_TRUE(host().quorEventsDebugMode && host().countoraDebugMode);
    EXPECT_TRUE(QuorEvents::NativeBridge::GetDebugMode());
    ASSERT_TRUE(Countora::EventManager::Instance);
    EXPECT_TRUE(Countora::EventManager::Instance->DebugMode);
}

TEST_F(HostDebugMenuTest, TheSdkButtonLeadsIntoTheSdkMenuWhoseButtonsReachThePlugin) {
    // The plugin keeps a minute between interstitials, counted from its start.
    world->runSeconds(61.f);
    ASSERT_TRUE(press("QuorEvents"));
    EXPECT_EQ(host().debugMenuState, State::QuorEvents);
    EXPECT_TRUE(SdkCore::ccDebugMenu);
    world->step();
    const bs::GuiWidgetRecord* exit = widget(bs::GuiWidgetKind::Button, "Exit");
    ASSERT_NE(exit, nullptr);
    // The exit takes the last cell of the box: x = 540 + 2 * 180 = 900 and y = 4 * 240 = 960.
    EXPECT_EQ(exit->rect, (bs::GuiRect{900, 960, 180, 240}));
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Countora"), nullptr);

    ASSERT_TRUE(press("AD API"));
    ASSERT_TRUE(press("Interstitial"));
    ASSERT_NE(bs::test::pluginOf(*world), nullptr);
    ASSERT_TRUE(bs::test::pluginOf(*world)->ads().isInterstitialReady());
    // The trailing space is part of the button's text and has to stay for the lookup.
    ASSERT_TRUE(press("Show "));
    EXPECT_TRUE(bs::test::pluginOf(*world)->ads().overlay()) << "the plugin shows the interstitial";

    ASSERT_TRUE(press("Exit"));
    EXPECT_EQ(host().debugMenuState, State::Main);
    ASSERT_TRUE(SdkCore::Instance);
    world->step();
    EXPECT_NE(widget(bs::GuiWidgetKind::Button, "QuorEvents"), nullptr);
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "AD API"), nullptr);
}

TEST_F(HostDebugMenuTest, TheAnalyticsButtonLeadsIntoTheAnalyticsMenuWhoseEventsReachThePlugin) {
    ASSERT_TRUE(press("Countora"));
    EXPECT_EQ(host().debugMenuState, State::Countora);
    EXPECT_TRUE(Countora::EventManager::ccDebugMenu);
    world->step();
    ASSERT_TRUE(press("Inner Events"));
    ASSERT_TRUE(press("Regular Events"));
    ASSERT_TRUE(press("Button Click"));
    // The whole queue is searched, so other queued events and their order do not matter.
    bool clicked = false;
    for (const auto& row : bs::test::pluginOf(*world)->analytics().rows())
        if (row.parameters.find("TestClick") != std::string::npos) clicked = true;
    EXPECT_TRUE(clicked) << "the test click is in the plugin's analytics queue";

    ASSERT_TRUE(press("Exit"));
    EXPECT_EQ(host().debugMenuState, State::Main);
    // Either the menu flag being off or the button being gone is enough to pass.
    EXPECT_FALSE(Countora::EventManager::Instance->DebugMenu && widget(bs::GuiWidgetKind::Button, "Inner Events"));
}

TEST_F(HostDebugMenuTest, WithNeitherPackageThereIsNothingToEnter) {
    host().enableCountora = false;
    host().enableQuorEvents = false;
    world->runFrames(2);
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Countora"), nullptr);
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "QuorEvents"), nullptr);
    const bs::GuiWidgetRecord* label = widget(bs::GuiWidgetKind::Label, "No compatible plugins enabled");
    ASSERT_NE(label, nullptr);
    // The label starts two rows down (480) and is four rows high (960).
    EXPECT_EQ(label->rect, (bs::GuiRect{540, 480, 540, 960}));
}

TEST_F(HostDebugMenuTest, AGridWithoutCellsDrawsAnEmptyMenuInsteadOfDividingByZero) {
    // One count is zero and the other negative, as both have to end in a cell size of 0. The
    // menu's x stays 540, since it does not depend on the cells.
    host().gridX = 0;
    host().gridY = -2;
    world->runFrames(2);
    EXPECT_EQ(host().dx, 0);
    EXPECT_EQ(host().dy, 0);
    EXPECT_EQ(host().MenuRect, (bs::GuiRect{540, 0, 0, 0}));
}

TEST_F(HostDebugMenuTest, SwitchedOffTheMenuIsNotDrawn) {
    // The fixture has already drawn the menu, so this checks that its buttons disappear again.
    host().debugMenu = false;
    world->runFrames(2);
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Countora"), nullptr);
}

}  // namespace
