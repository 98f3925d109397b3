/*
 * Opens a window host over an engine that already has the desktop plugin, then checks which mode
 * the plugin ends up in and how back() and pauseBattle() act on the UI. The order is engine,
 * plugin through the boot hook, then host. Tests lay out a small canvas by hand and read
 * StateGame::CurrentState afterwards. That state is static and outlives a world, so the fixture
 * sets it to Game before and after a test.
 */
#include "app/WindowHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/GameTypes.h"
#include "app/PluginHost.h"
#include "app/PluginOverlayView.h"
#include "battle/StateGame.h"
#include "desktop/DesktopPlugin.h"
#include "desktop/DesktopPluginModule.h"
#include "platform/core/Engine.h"
#include "platform/ui/BackButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Window.h"
#include "screens/ButtonPause.h"
#include "support/TestWorld.h"

namespace {

using namespace bs;

// The window host over an engine with the desktop plugin installed for headless play, as the player
// installs it before opening the window.
class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
        registerGameTypes();
        test::TestWorld::Options o;
        // The shared_ptr<void> hides the plugin host's type but keeps its deleter, so the holder
        // can still destroy it properly.
        o.boot = [](Engine& e) { return std::shared_ptr<void>(PluginHost::install(e, true)); };
        world.emplace(std::move(o));
        CommandLine cmd;
        // Lets SDL's offscreen driver stand in when there is no display.
        cmd.screenshot = world->dataDir() + "/unused.png";
        host = WindowHost::open(world->engine(), cmd);
        if (!host) GTEST_SKIP() << "no window here";
        StateGame::ChangeState(StateGame::Stats::Game);
    }
    // The engine goes while the host opened over it still exists; the autoplay test keeps the same
    // order. After a skip both may be empty, and the resets do nothing.
    void TearDown() override {
        StateGame::ChangeState(StateGame::Stats::Game);
        world.reset();
        host.reset();
    }

    // Dereferences without a check, so it may be called only once SetUp has completed with the
    // plugin installed.
    DesktopPlugin& plugin() { return *world->engine().module<DesktopPluginModule>()->plugin(); }

    GameObject& canvas() {
        GameObject& go = world->create("Canvas");
        go.addComponent<RectTransform>();
        go.addComponent<Canvas>();
        return go;
    }
    // Returns the object still held. The caller adds its further components and click targets,
    // then must call finishConstruction itself.
    GameObject& button(GameObject& parent, const std::string& name, Vec2 at) {
        GameObject& go = world->engine().createHeldGameObject(name, &parent.transform());
        auto& rt = go.addComponent<RectTransform>();
        rt.sizeDelta = {120.f, 80.f};
        rt.anchoredPosition = at;
        go.addComponent<Image>();
        go.addComponent<Button>();
        return go;
    }

    std::optional<test::TestWorld> world;
    std::unique_ptr<WindowHost> host;
};

TEST_F(WindowHostTest, InAWindowThePlayerAnswersThePluginAndSharesGoToTheClipboard) {
    EXPECT_FALSE(plugin().headless()) << "ads wait for their close button, dialogs for an answer";
    ASSERT_NE(world->find(PluginOverlayView::kObjectName), nullptr);
    DesktopSharing::Parameters p{{"title", "Broadside"}, {"text", "Level 3 won"}};
    // Emptied first, so text left by an earlier copy cannot pass for the shared one.
    Window::setClipboardText("");
    plugin().sharing().share("vk", &p);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") GTEST_SKIP() << "the offscreen driver has no clipboard";
    // Title and text are joined by one space.
    EXPECT_EQ(Window::clipboardText(), "Broadside Level 3 won");
}

// Does not use the fixture, because autoplay has to be in the command line before the host opens.
// That flag is the one difference from the fixture's setup, and it leaves headless() true where
// the fixture's window makes it false.
TEST(WindowHostAutoplay, AWatchedAutoplayKeepsThePluginThatPlaysByItself) {
    if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
    registerGameTypes();
    test::TestWorld::Options o;
    o.boot = [](Engine& e) { return std::shared_ptr<void>(PluginHost::install(e, true)); };
    std::optional<test::TestWorld> world;
    world.emplace(std::move(o));
    CommandLine cmd;
    cmd.screenshot = world->dataDir() + "/unused.png";
    cmd.autoplay = true;
    std::unique_ptr<WindowHost> host = WindowHost::open(world->engine(), cmd);
    if (!host) GTEST_SKIP() << "no window here";
    EXPECT_TRUE(world->engine().module<DesktopPluginModule>()->plugin()->headless())
        << "nobody is there to close ads or answer consent";
    world.reset();
    host.reset();
}

TEST_F(WindowHostTest, EscapeClosesTheTopPanelFirstAndThenPausesTheBattle) {
    GameObject& root = canvas();
    GameObject& pause = button(root, "Pause", {500.f, 300.f});
    pause.addComponent<ButtonPause>();
    auto* pauseButton = pause.getComponent<Button>();
    // The click is wired by object and method name, so a renamed OnPause would break it at run
    // time, not when compiling.
    pauseButton->onClickCalls.targets = {&pause};
    pauseButton->onClickCalls.methods = {"OnPause"};
    world->engine().finishConstruction(pause);
    GameObject& close = button(root, "Close", {0.f, 0.f});
    close.addComponent<BackButton>();
    world->engine().finishConstruction(close);
    // Hiding the button is what makes the second back() find nothing to close and go on to the
    // pause button.
    close.getComponent<Button>()->onClick.subscribe(this, 0, [&close] { close.setActive(false); });
    world->step();

    EXPECT_TRUE(host->back());
    EXPECT_FALSE(close.activeSelf()) << "the open panel closed";
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game);
    EXPECT_TRUE(host->back());
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Pause) << "with nothing to close the battle pauses";
}

TEST_F(WindowHostTest, WhileAnAdCoversTheScreenEscapeAndFocusLossDoNothing) {
    GameObject& root = canvas();
    GameObject& pause = button(root, "Pause", {0.f, 0.f});
    pause.addComponent<ButtonPause>();
    auto* pauseButton = pause.getComponent<Button>();
    pauseButton->onClickCalls.targets = {&pause};
    pauseButton->onClickCalls.methods = {"OnPause"};
    world->engine().finishConstruction(pause);
    // An interstitial shows only when loaded and due, so plugin time is moved on before asking;
    // the assertion after it stops the test if no ad came up.
    plugin().advance(61.0);
    plugin().ads().showInterstitial();
    ASSERT_TRUE(plugin().ads().overlay());
    // Gives the engine a frame to take up the ad before the host is asked about it.
    world->step();
    ASSERT_TRUE(host->overlayShowing());
    // False means the key was not used. A working pause button is on the canvas, so the unchanged
    // state shows that the ad held it back.
    EXPECT_FALSE(host->back());
    EXPECT_FALSE(host->pauseBattle());
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game);
}

}  // namespace
