/*
 * Checks the analytics debug menu in two ways. The layout tests build a Menu directly and compare
 * its rectangles, folder tree and callbacks with fixed values, without drawing anything. The
 * drawing tests let an EventManager or a host component draw the menu, find widgets by their text
 * in the GUI's last pass, move a simulated pointer over them, and then look at the folder shown,
 * the manager's flags or the calls that came out. Frame order matters there: the menu has to be
 * drawn before a button can be found, and a press takes further frames to work through.
 */
#include "analytics/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticsWorld.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GuiModule.h"
#include "support/java/JavaTestPlugin.h"

namespace analytics_test {
namespace {

using Countora::EventManager;
using Countora::UI::Menu;
using Countora::UI::MenuFolder;
using Strings = std::vector<std::string>;

// Returns the first folder with exactly this name, or null when there is none. The menu keeps
// ownership, so the pointer must not outlive it.
const MenuFolder* folderNamed(const Menu& menu, const std::string& name) {
    for (const auto& f : menu.allFolders())
        if (f->name == name) return f.get();
    return nullptr;
}

// Keeps the buttons' order, so comparing the result checks their positions as well as their texts.
Strings buttonTexts(const MenuFolder& f) {
    Strings out;
    for (const auto& b : f.buttons) out.push_back(b.text);
    return out;
}

// Menus take their layout from the screen when they are made; each test puts the screen back.
class MenuLayoutTest : public testing::Test {
protected:
    MenuLayoutTest() { bs::Screen::setSize(1080, 1920); }
    ~MenuLayoutTest() override { bs::Screen::setSize(previous[0], previous[1]); }
    // The initializer runs before the constructor's body, so this holds the size from before the
    // switch to 1080 x 1920, and the destructor can restore it.
    const int previous[2] = {bs::Screen::width(), bs::Screen::height()};
};

TEST_F(MenuLayoutTest, PortraitPhoneNumbers) {
    const Menu menu;
    for (const auto& folder : menu.allFolders()) {
        // The numbers fit a half-width menu three buttons across: 1080 / 2 = 540, 540 / 3 = 180,
        // and 1920 / 8 = 240. The menu's height is five button rows, 5 * 240 = 1200.
        EXPECT_EQ(folder->dx, 180) << folder->name;
        EXPECT_EQ(folder->dy, 240) << folder->name;
        EXPECT_EQ(folder->MenuRect, bs::GuiRect(540, 0, 540, 1200)) << folder->name;
    }
    const MenuFolder& main = *menu.mainMenuFolder;
    ASSERT_EQ(main.buttons.size(), 4u);
    // The first row of buttons begins one step down, at y = 240, and x grows by 180 from the
    // menu's left edge at 540.
    EXPECT_EQ(main.buttons[0].rect, bs::GuiRect(540, 240, 180, 240));
    EXPECT_EQ(main.buttons[1].rect, bs::GuiRect(720, 240, 180, 240));
    EXPECT_EQ(main.buttons[2].rect, bs::GuiRect(900, 240, 180, 240));
    EXPECT_EQ(main.buttons[3].rect, bs::GuiRect(540, 480, 180, 240)) << "the fourth starts the second row";

    // An odd size: every step is integer division.
    bs::Screen::setSize(1001, 999);
    // A second Menu is needed because the first keeps the layout it got at 1080 x 1920. Here 1001
    // / 2 = 500, 500 / 3 = 166 and 999 / 8 = 124.
    const Menu odd;
    EXPECT_EQ(odd.mainMenuFolder->dx, 166);
    EXPECT_EQ(odd.mainMenuFolder->dy, 124);
    // The size is built from the rounded steps, not from the screen: 3 * 166 = 498 wide rather
    // than 500, and 5 * 124 = 620 high. The second row likewise starts at 2 * 124 = 248.
    EXPECT_EQ(odd.mainMenuFolder->MenuRect, bs::GuiRect(500, 0, 498, 620));
    EXPECT_EQ(odd.mainMenuFolder->buttons[3].rect, bs::GuiRect(500, 248, 166, 124));
}

TEST_F(MenuLayoutTest, TheFolderTree) {
    const Menu menu;
    const std::vector<std::pair<std::string, Strings>> tree = {
        {"Main", {"Set Custom\nData", "Generate Events", "Custom Events", "Inner Events"}},
        {"Generate Events", {"Back", "Generate Events\nStart", "Generate Events\nStop"}},
        {"Custom Events", {"Back", "Log Event", "Log Timed Event", "End Timed Event"}},
        {"Inner Events", {"Back", "Regular Events", "Level Events", "Loot Events"}},
        {"Regular Events", {"Back", "Start Scene", "Button Click", "Game Over"}},
        {"Level Events", {"Back", "Start Level", "Level Win", "Level Lose"}},
        {"Loot Events", {"Back", "Loot Consume", "Loot Append"}},
    };
    // Back is a folder in its own right. Comparing pointers below proves that the submenus share
    // this one object instead of having equal copies.
    const MenuFolder* back = folderNamed(menu, "Back");
    ASSERT_NE(back, nullptr);
    for (const auto& [name, buttons] : tree) {
        const MenuFolder* f = folderNamed(menu, name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(buttonTexts(*f), buttons) << name;
        if (buttons.front() == "Back") {
            EXPECT_EQ(f->menuFolders.front(), back) << name << ": one shared Back";
        }
        // An unset callback would not show in the texts or rectangles, so it is checked here for
        // the buttons of every folder in the table.
        for (const auto& b : f->buttons) EXPECT_TRUE(static_cast<bool>(b.click)) << name << " / " << b.text;
    }
    // The stack of open folders starts with the main folder alone, and its last entry is the one
    // on show.
    ASSERT_EQ(menu.stackCalls.size(), 1u);
    EXPECT_EQ(menu.stackCalls.back(), menu.mainMenuFolder);
}

// The menu as the manager draws it, pressed through the GUI's own hit test.
class MenuDrawingTest : public AnalyticsWorld {
protected:
    MenuDrawingTest() {
        gui = world.engine().module<bs::GuiModule>();
        // An engine that already has a GUI module keeps it; otherwise one is installed with the
        // same 1080 x 1920 size that the layout numbers above assume.
        if (gui == nullptr)
            gui = &bs::GuiModule::install(world.engine(), [] { return bs::Vec2(1080, 1920); });
    }
    // Returns a manager whose menu has been drawn. The final take() throws away what start-up
    // recorded, so a test sees just the calls its own presses cause.
    EventManager& drawingManager() {
        EventManager& m = addManager();
        m.DebugMenu = true;
        world.runFrames(2);
        take();
        return m;
    }
    // Null means the text was not found, which tests also use to prove that a button is absent.
    const bs::GuiWidgetRecord* widget(bs::GuiWidgetKind kind, const std::string& text) const {
        return gui->context().findWidget(kind, text);
    }
    // Presses and releases over the button, then lets the next folder settle for a pass.
    bool press(const std::string& text) {
        // True says that a visible button was found and the pointer went down and up on it, not
        // that its action succeeded. The centre is copied before the first step, so the record is
        // not read again once a new pass has been drawn.
        const bs::GuiWidgetRecord* b = widget(bs::GuiWidgetKind::Button, text);
        if (b == nullptr || !b->visible) return false;
        const bs::Vec2 at = b->rect.center();
        gui->context().setPointer(at, true);
        world.step();
        gui->context().setPointer(at, false);
        world.step();
        gui->context().clearPointer();
        world.step();
        return true;
    }
    std::string position() const {
        const std::string head = "Custom Code Debug Menu\nPlugin: Countora\nCurrent Position: ";
        // rfind with start 0 is a prefix test: it can match at the very beginning and nowhere
        // else. What follows the prefix is the current folder's name, e.g. "Main".
        for (const auto& w : gui->context().lastPassWidgets())
            if (w.kind == bs::GuiWidgetKind::Box && w.text.rfind(head, 0) == 0)
                return w.text.substr(head.size());
        return "(no menu)";
    }
    bs::GuiModule* gui = nullptr;
};

// Pressed on the desktop build's road: the Android bridge over the in-process runtime, checked by what
// the plugin receives.
TEST_F(MenuDrawingTest, EveryActionButtonSendsItsTestEvent) {
    using bs::test::RecordedArg;
    using bs::test::RecordedCall;
    // The runtime is made current and the bridge installed before the manager is created, so the
    // manager works through this bridge from its first frame.
    bs::JavaRuntime& rt = bs::test::testJavaRuntime("in-process");
    bs::JavaRuntime::setCurrent(&rt);
    Countora::NativeBridge::Install(std::make_unique<Countora::AndroidBridge>());
    drawingManager();
    // Drops the calls made while the manager started, which would otherwise be counted against the
    // first case.
    bs::test::takeCalls(rt);
    const std::string G = "com.kelvo.analytics.EventGenerator";
    auto s = RecordedArg::string;
    auto i = RecordedArg::integer;
    const RecordedArg keys = RecordedArg::map({{"key1", "value1"}, {"key2", "value2"}});
    struct Case {
        Strings path;
        RecordedCall call;
    };
    // The arguments are in the plugin's order, which can differ from the bridge's: LootConsume
    // takes the volume second, but the plugin gets it last, after "waste_of_money".
    const std::vector<Case> cases = {
        {{"Set Custom\nData"},
         {G,
          "generateSetCustomData",
          {RecordedArg::map({{"player_name", "username"}, {"player_level", "11"}, {"own_gold", "1000"}})}}},
        {{"Custom Events", "Log Event"}, {G, "generateLogEvent", {s("LogEvent"), keys}}},
        {{"Custom Events", "Log Timed Event"}, {G, "generateLogTimedEvent", {s("TestTimedEvent"), keys}}},
        {{"Custom Events", "End Timed Event"}, {G, "generateEndTimedEvent", {s("TestTimedEvent")}}},
        {{"Inner Events", "Regular Events", "Start Scene"},
         {G, "generateStartSceneEvent", {i(404), s("TestScene")}}},
        {{"Inner Events", "Regular Events", "Button Click"},
         {G, "generateButtonClickEvent", {s("TestClick")}}},
        {{"Inner Events", "Regular Events", "Game Over"}, {G, "generateGameOverEvent", {s("TestMode")}}},
        {{"Inner Events", "Level Events", "Start Level"},
         {G, "generateStartLevelEvent", {s("TestLevel"), s("TestMode")}}},
        {{"Inner Events", "Level Events", "Level Win"},
         {G, "generateWinLevelEvent", {s("TestLevel"), s("TestMode")}}},
        {{"Inner Events", "Level Events", "Level Lose"},
         {G, "generateLevelLoseEvent", {s("TestLevel"), s("TestMode")}}},
        {{"Inner Events", "Loot Events", "Loot Consume"},
         {G, "generateLootConsumeEvent", {s("TestLoot"), s("waste_of_money"), i(666)}}},
        {{"Inner Events", "Loot Events", "Loot Append"},
         {G, "generateLootAppendEvent", {s("TestLoot"), i(777)}}},
    };
    for (const Case& c : cases) {
        // Cutting the stack to its bottom entry goes back to the main folder, where every path
        // begins. The two frames then draw that folder so its buttons can be found.
        EventManager::newMenu().stackCalls.resize(1);
        world.runFrames(2);
        std::string trail;
        for (const std::string& step : c.path) {
            trail += "/" + step;
            ASSERT_TRUE(press(step)) << trail;
        }
        // Comparing with a list of one also proves that opening the folders on the way sent
        // nothing and that the button fired once. The trail names the failing path, e.g. "/Inner
        // Events/Level Events/Level Win".
        EXPECT_EQ(bs::test::takeCalls(rt), std::vector<RecordedCall>{c.call}) << trail;
    }
    bs::JavaRuntime::setCurrent(nullptr);
}

TEST_F(MenuDrawingTest, FoldersOpenAndBackReturns) {
    drawingManager();
    EXPECT_EQ(position(), "Main");
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Back"), nullptr) << "the main folder has no Back";
    ASSERT_TRUE(press("Inner Events"));
    EXPECT_EQ(position(), "Inner Events");
    ASSERT_TRUE(press("Loot Events"));
    EXPECT_EQ(position(), "Loot Events");
    // Start Level belongs to the sibling folder Level Events, so finding it here would mean that
    // more than the open folder is drawn.
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Start Level"), nullptr);
    ASSERT_TRUE(press("Back"));
    EXPECT_EQ(position(), "Inner Events");
    ASSERT_TRUE(press("Back"));
    EXPECT_EQ(position(), "Main");
    EXPECT_EQ(take(), Strings{}) << "moving around sends nothing";

    const bs::GuiWidgetRecord* title =
        widget(bs::GuiWidgetKind::Box, "Custom Code Debug Menu\nPlugin: Countora\nCurrent Position: Main");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect, bs::GuiRect(540, 0, 540, 1200));
    // The drawn widget has to match the computed layout: the third button sits at 540 + 2 * 180 =
    // 900.
    EXPECT_EQ(widget(bs::GuiWidgetKind::Button, "Custom Events")->rect, bs::GuiRect(900, 240, 180, 240));
    const MenuFolder& main = *EventManager::newMenu().mainMenuFolder;
    ASSERT_TRUE(main.currentFolderLableStyle.has_value());
    EXPECT_EQ(main.currentFolderLableStyle->fontSize, 30);
    EXPECT_EQ(main.currentFolderLableStyle->alignment, bs::TextAnchor::UpperLeft);
    ASSERT_TRUE(main.selectedButtonStyle.has_value());
    // The selected button's normal look is borrowed from the skin's hover background.
    EXPECT_EQ(main.selectedButtonStyle->normal.background, bs::GUI::skin().button.hover.background);
}

TEST_F(MenuDrawingTest, CloseReturnsToTheMainFolderAndHidesTheMenu) {
    EventManager& m = drawingManager();
    // A subfolder is opened first; without it, seeing Main after reopening would not prove that
    // closing resets the position.
    ASSERT_TRUE(press("Custom Events"));
    m.CloseDebugMenu();
    EXPECT_FALSE(m.DebugMenu);
    world.step();
    EXPECT_EQ(position(), "(no menu)");
    m.DebugMenu = true;
    world.runFrames(2);
    EXPECT_EQ(position(), "Main");
}

TEST_F(MenuDrawingTest, GeneratorButtonsSwitchTheRunningManager) {
    EventManager& m = drawingManager();
    ASSERT_TRUE(press("Generate Events"));
    ASSERT_TRUE(press("Generate Events\nStart"));
    EXPECT_TRUE(m.isGenerateEvent);
    world.runSeconds(0.5f);
    EXPECT_FALSE(take().empty()) << "test events flow";
    ASSERT_TRUE(press("Generate Events\nStop"));
    EXPECT_FALSE(m.isGenerateEvent);
    // Discards events generated while the Stop press was still working through its frames, so the
    // half second after it must be entirely silent.
    take();
    world.runSeconds(0.5f);
    EXPECT_EQ(take(), Strings{});
}

TEST_F(MenuDrawingTest, GeneratorButtonsWithoutARunningManagerOnlyWarn) {
    // The configuration never arrives, so the manager waits and never runs; it can draw the menu all
    // the same.
    bs::StreamingData::setPath((streaming / "missing").string());
    // Created after the path is changed, and without addManager(), since this manager must find no
    // configuration from the start.
    EventManager& waiting = world.create("Countora").addComponent<EventManager>();
    waiting.DebugMenu = true;
    world.runFrames(3);
    ASSERT_FALSE(EventManager::Instance);
    ASSERT_TRUE(press("Generate Events"));
    // Cleared just before the press, so the warning found below comes from the Start button and
    // not from the failed start-up.
    log.clear();
    ASSERT_TRUE(press("Generate Events\nStart"));
    EXPECT_FALSE(waiting.isGenerateEvent);
    EXPECT_TRUE(log.contains("needs a running event manager"));
    ASSERT_TRUE(press("Generate Events\nStop"));
    EXPECT_FALSE(waiting.isInvoking());
}

TEST_F(MenuDrawingTest, TheHostDrawsTheMenuItself) {
    // Both flags are set before the manager exists. Unlike in drawingManager(), the test never
    // sets DebugMenu itself; the manager has to turn it on.
    EventManager::customCodeEnable = true;
    EventManager::ccDebugMenu = true;
    EventManager& m = addManager();
    world.runFrames(2);
    EXPECT_TRUE(m.DebugMenu);
    EXPECT_EQ(position(), "(no menu)") << "hosted, the manager does not draw on its own";

    struct Host : bs::Component {
        // Uses Instance without a null check, so the host may be added only after the manager is
        // running; the earlier frames see to that.
        void onGui() override { Countora::EventManager::Instance->DrawDebugMenu(); }
    };
    world.create("Host").addComponent<Host>();
    world.runFrames(2);
    EXPECT_EQ(position(), "Main");
    ASSERT_TRUE(press("Inner Events"));
    EXPECT_EQ(position(), "Inner Events");
}

}  // namespace
}  // namespace analytics_test
