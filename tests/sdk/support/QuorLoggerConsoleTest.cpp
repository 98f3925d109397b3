/*
 * Checks the console on four levels: the stored log lists, the component that shows them, the
 * window arithmetic and the drawn widgets. The fixtures build on one another: the first resets the
 * static lists and the log receiver, the second adds a world that holds the component, and the
 * third fixes the screen size and provides a GUI to search. Entries arrive either through StoreLog
 * directly or through the engine log once the console has started listening. Settings changed on a
 * component take effect when the world is next stepped, so the tests set values, step, and then
 * look.
 */
#include "sdk/support/QuorLoggerConsole.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/GuiModule.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Screen.h"
#include "sdk/support/QuorLogger.h"
#include "support/TestWorld.h"

using QuorLogging::QuorLogger;
using QuorLogging::QuorLoggerConsole;
using Entry = QuorLoggerConsole::Log;

namespace {

// The lists, the receiver and the custom code switch are static and outlive a test, so they are
// reset both before and after it.
class ConsoleListTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Detaching comes first so that a line logged during the reset cannot refill the lists.
    // Afterwards the optionals hold no list at all, which is a different state from holding an
    // empty one.
    static void reset() {
        QuorLogger::DetachFromEngineLog();
        QuorLoggerConsole::logs.reset();
        QuorLoggerConsole::collapsedLogs.reset();
        QuorLoggerConsole::customCodeEnable = false;
    }
    static void store(const std::string& text, const std::string& trace = "",
                      bs::LogType type = bs::LogType::Log) {
        QuorLoggerConsole::StoreLog(text, trace, type);
    }
    // Dereferences the optional unchecked, so something must have created the list first, as a
    // call to store does.
    static const std::vector<Entry>& full() { return *QuorLoggerConsole::logs; }
    static const std::vector<Entry>& collapsed() { return *QuorLoggerConsole::collapsedLogs; }
};

TEST_F(ConsoleListTest, TheThirtyFirstEntryPushesOutTheFirst) {
    for (int i = 0; i < 31; ++i) store("line " + std::to_string(i));
    ASSERT_EQ(full().size(), 30u);
    ASSERT_EQ(collapsed().size(), 30u);
    EXPECT_EQ(full().front().message, "line 1");
    EXPECT_EQ(full().back().message, "line 30");
    EXPECT_EQ(collapsed().front().message, "line 1");
}

// The timestamp is split off before entries are compared, so the three "ready" lines count as
// equal although their seconds differ. They need not be adjacent: the row stays where the first
// one stood, ahead of "other", and keeps the time 10:11:12.
TEST_F(ConsoleListTest, EqualEntriesCollapseWithACountAndTheFirstTimestamp) {
    store("[01/02/2024 10:11:12] QuorEvents: ready");
    store("other");
    store("[01/02/2024 10:11:13] QuorEvents: ready");
    store("[01/02/2024 10:11:14] QuorEvents: ready");
    ASSERT_EQ(full().size(), 4u);
    ASSERT_EQ(collapsed().size(), 2u);
    EXPECT_EQ(collapsed()[0].message, "QuorEvents: ready");
    EXPECT_EQ(collapsed()[0].logCount, 3);
    EXPECT_EQ(collapsed()[0].timestamp, "[01/02/2024 10:11:12] ");
    EXPECT_EQ(collapsed()[1].logCount, 1);
    // Counting happens in the collapsed list; the entries of the full list keep a count of 1.
    for (const Entry& e : full()) EXPECT_EQ(e.logCount, 1);
    EXPECT_EQ(full()[3].timestamp, "[01/02/2024 10:11:14] ");
}

// The trace is part of an entry's identity. Message and type are the same here, yet "at A"
// collapses to a count of 2 and "at B" keeps its own row.
TEST_F(ConsoleListTest, StackTracesSeparateEntries) {
    store("failed", "at A", bs::LogType::Error);
    store("failed", "at B", bs::LogType::Error);
    store("failed", "at A", bs::LogType::Error);
    ASSERT_EQ(collapsed().size(), 2u);
    EXPECT_EQ(collapsed()[0].logCount, 2);
    EXPECT_EQ(collapsed()[1].logCount, 1);
    EXPECT_EQ(collapsed()[0].type, bs::LogType::Error);
}

// The first "same" and 29 fillers fill the 30 places. The second "same" pushes out the first, so
// the count restarts at 1 and the row moves to the back instead of reaching 2.
TEST_F(ConsoleListTest, CountIsOfTheEntriesStillInTheFullList) {
    store("same");
    for (int i = 0; i < 29; ++i) store("filler " + std::to_string(i));
    store("same");
    EXPECT_EQ(collapsed().back().message, "same");
    EXPECT_EQ(collapsed().back().logCount, 1);
}

// A prefix is split off when it is a real date and time, month first, in brackets and followed by
// a blank. February 29 passes in 2024 but not in 2023, and month 13 and hour 24 fail. On failure
// the whole text stays in the message, so nothing is lost.
TEST_F(ConsoleListTest, TimestampIsReadBackOnlyWhenItParses) {
    struct Case {
        std::string text;
        std::string timestamp;
        std::string message;
    };
    const Case cases[] = {
        {"[12/31/2023 23:59:59] P: done", "[12/31/2023 23:59:59] ", "P: done"},
        {"[02/29/2024 00:00:00] leap", "[02/29/2024 00:00:00] ", "leap"},
        {"[02/29/2023 00:00:00] not leap", "", "[02/29/2023 00:00:00] not leap"},
        {"[13/01/2024 10:00:00] month", "", "[13/01/2024 10:00:00] month"},
        {"[01/01/2024 24:00:00] hour", "", "[01/01/2024 24:00:00] hour"},
        {"short text", "", "short text"},
        {"[01/01/2024 10:00:0", "", "[01/01/2024 10:00:0"},
        {"QuorEvents: a message long enough", "", "QuorEvents: a message long enough"},
    };
    for (const Case& c : cases) {
        // Empties the lists for each case, so that index 0 is the entry just stored.
        reset();
        store(c.text);
        EXPECT_EQ(full()[0].timestamp, c.timestamp) << c.text;
        EXPECT_EQ(full()[0].message, c.message) << c.text;
    }
}

// The first flag replaces the whole row with the stack trace, and the third puts the timestamp in
// front of the message.
TEST_F(ConsoleListTest, RowText) {
    const Entry e{"[01/02/2024 10:11:12] ", "msg", "trace", bs::LogType::Log, 2};
    EXPECT_EQ(QuorLoggerConsole::RowText(e, true, false, true), "trace");
    EXPECT_EQ(QuorLoggerConsole::RowText(e, false, false, true), "[01/02/2024 10:11:12] msg");
    EXPECT_EQ(QuorLoggerConsole::RowText(e, false, false, false), "msg");
    // The second flag suppresses the timestamp even though the third asks for it.
    EXPECT_EQ(QuorLoggerConsole::RowText(e, false, true, true), "msg");
    // An entry without a trace gives an empty row in trace mode; there is no fallback to the
    // message.
    const Entry direct{"", "from the logger", "", bs::LogType::Log, 1};
    EXPECT_EQ(QuorLoggerConsole::RowText(direct, true, false, false), "");
}

// Clearing leaves two existing, empty lists, which is why the helpers may still dereference them.
// Switching the console off drops the lists themselves.
TEST_F(ConsoleListTest, ClearLogsEmptiesBoth) {
    store("a");
    store("b");
    QuorLoggerConsole::ClearLogs();
    EXPECT_TRUE(full().empty());
    EXPECT_TRUE(collapsed().empty());
}

// The capture is declared before the world, so it is destroyed after it and still exists while the
// world is taken down.
class ConsoleComponentTest : public ConsoleListTest {
protected:
    // The field is set after the component is added but before the first step, which is when the
    // console reads it to start up.
    QuorLoggerConsole& addConsole(bool enabled) {
        QuorLoggerConsole& c = world.create("QuorLogger").addComponent<QuorLoggerConsole>();
        c.enableConsole = enabled;
        return c;
    }
    bs::test::LogCapture mute;
    bs::test::TestWorld world;
};

TEST_F(ConsoleComponentTest, StartsVisibleAndListeningWhenEnabled) {
    QuorLoggerConsole& console = addConsole(true);
    world.step();
    EXPECT_EQ(QuorLoggerConsole::Instance.get(), &console);
    EXPECT_TRUE(console.visible);
    EXPECT_TRUE(QuorLogger::IsAttachedToEngineLog());
    EXPECT_TRUE(console.gameObject().survivesSceneLoads());
    // Goes through the engine log rather than StoreLog, which proves that the receiver is really
    // connected to the lists.
    bs::Log::warning("seen");
    ASSERT_TRUE(QuorLoggerConsole::logs.has_value());
    EXPECT_EQ(QuorLoggerConsole::logs->back().message, "seen");
}

// The receiver is attached beforehand so that the test shows a disabled console detaching it, not
// merely failing to attach it.
TEST_F(ConsoleComponentTest, DisabledConsoleDoesNotListen) {
    QuorLogger::AttachToEngineLog();
    QuorLoggerConsole& console = addConsole(false);
    world.step();
    EXPECT_FALSE(console.visible);
    EXPECT_FALSE(QuorLogger::IsAttachedToEngineLog());
}

// Switching the field off works on the next step. The optionals lose their lists, so code that
// reads them afterwards must check has_value first.
TEST_F(ConsoleComponentTest, ClearingEnableConsoleHidesAndLosesAllEntries) {
    QuorLoggerConsole& console = addConsole(true);
    world.step();
    bs::Log::info("kept for now");
    console.enableConsole = false;
    world.step();
    EXPECT_FALSE(console.visible);
    EXPECT_FALSE(QuorLoggerConsole::logs.has_value());
    EXPECT_FALSE(QuorLoggerConsole::collapsedLogs.has_value());
}

// With customCodeEnable set, the static cc values replace the component's own fields. The console
// is added as disabled and still ends up enabled and visible.
TEST_F(ConsoleComponentTest, CustomCodeSettingsOverrideTheFields) {
    QuorLoggerConsole::customCodeEnable = true;
    QuorLoggerConsole::ccEnableConsole = true;
    QuorLoggerConsole::ccFontSize = 40;
    QuorLoggerConsole::ccUseTimestamp = true;
    QuorLoggerConsole::ccLightweightConsole = true;
    QuorLoggerConsole::ccToggleKey = bs::KeyCode::Escape;
    QuorLoggerConsole::ccShakeAcceleration = 2.5f;
    QuorLoggerConsole& console = addConsole(false);
    world.step();
    EXPECT_TRUE(console.enableConsole);
    EXPECT_TRUE(console.visible);
    EXPECT_EQ(console.fontSize, 40);
    EXPECT_TRUE(console.useTimestamp);
    EXPECT_TRUE(console.lightweight);
    EXPECT_EQ(console.toggleKey, bs::KeyCode::Escape);
    EXPECT_FLOAT_EQ(console.shakeAcceleration, 2.5f);
    // The override is not limited to start-up: a static value changed later reaches the field on
    // the next step.
    QuorLoggerConsole::ccFontSize = 30;
    world.step();
    EXPECT_EQ(console.fontSize, 30);
    // The fixture's reset clears just the switch, so the cc values are put back by hand; otherwise
    // a later test that turns the switch on would inherit them.
    QuorLoggerConsole::customCodeEnable = false;
    QuorLoggerConsole::ccEnableConsole = false;
    QuorLoggerConsole::ccFontSize = 0;
    QuorLoggerConsole::ccUseTimestamp = false;
    QuorLoggerConsole::ccLightweightConsole = false;
    QuorLoggerConsole::ccToggleKey = bs::KeyCode::None;
    QuorLoggerConsole::ccShakeAcceleration = 0;
}

TEST_F(ConsoleComponentTest, ToggleKeyAndShakeFlipVisibilityAndListening) {
    if (!world.engine().module<bs::InputModule>())
        world.engine().addModule(std::make_unique<bs::InputModule>());
    QuorLoggerConsole& console = addConsole(true);
    world.step();
    ASSERT_TRUE(console.visible);

    // No toggle key was assigned, so this relies on BackQuote being the component's default.
    bs::Input::setKey(bs::KeyCode::BackQuote, true);
    world.step();
    EXPECT_FALSE(console.visible);
    EXPECT_FALSE(QuorLogger::IsAttachedToEngineLog());
    world.step();
    EXPECT_FALSE(console.visible) << "a held key toggles once";
    bs::Input::setKey(bs::KeyCode::BackQuote, false);
    world.step();

    // The squared length is 4 + 1 + 0 = 5, and the comparison is strict, so nothing happens.
    // Adding 0.1 on the last axis gives 5.01, which flips the console.
    bs::Input::setAcceleration({2, 1, 0});
    world.step();
    EXPECT_FALSE(console.visible) << "a squared magnitude of 5 is not above 5";
    bs::Input::setAcceleration({2, 1, 0.1f});
    world.step();
    // Set back to rest before the next step, so that the same shake cannot flip the console again.
    bs::Input::setAcceleration({0, 0, 0});
    EXPECT_TRUE(console.visible);
    EXPECT_TRUE(QuorLogger::IsAttachedToEngineLog());
    world.step();
    EXPECT_TRUE(console.visible);
    bs::Input::reset();
}

TEST_F(ConsoleComponentTest, ASecondConsoleDestroysItsObject) {
    QuorLoggerConsole& first = addConsole(true);
    world.step();
    bs::GameObject& other = world.create("QuorLogger");
    // The object is destroyed during the step, so a plain reference to it would dangle; the Ref
    // turns false instead.
    const bs::Ref<bs::GameObject> second(&other);
    other.addComponent<QuorLoggerConsole>();
    world.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(QuorLoggerConsole::Instance.get(), &first);
}

// An empty current rectangle stands for a window that has not been placed yet. The bannerSpace
// member is the expected value of the output parameter.
struct PlacementCase {
    const char* name;
    bs::GuiRect current;
    int width, height;
    QuorLoggerConsole::WindowSize size;
    bs::GuiRect expected;
    float bannerSpace;
};

// A new window keeps 20 free on each side, so 1080 by 1920 gives 1040 by 1880. The banner space is
// a fifteenth of the longer side, 1880 / 15 or about 125.3, and comes off the height except in
// portrait at half size, where the height is 1920 / 2 - 40 = 920. In landscape, half size halves
// the width instead. A placed window keeps its corner and width, and its banner space follows from
// its present height: 600 / 15 = 40.
TEST(ConsoleWindowPlacement, FollowsOrientationAndSize) {
    using WS = QuorLoggerConsole::WindowSize;
    const PlacementCase cases[] = {
        {"PortraitHalf", {}, 1080, 1920, WS::HalfSize, {20, 20, 1040, 920}, 1880.f / 15},
        {"PortraitFull", {}, 1080, 1920, WS::FullScreen, {20, 20, 1040, 1880 - 1880.f / 15}, 1880.f / 15},
        {"LandscapeHalf", {}, 1920, 1080, WS::HalfSize, {20, 20, 920, 1040 - 1880.f / 15}, 1880.f / 15},
        {"LandscapeFull", {}, 1920, 1080, WS::FullScreen, {20, 20, 1880, 1040 - 1880.f / 15}, 1880.f / 15},
        {"SquareIsLandscape", {}, 800, 800, WS::HalfSize, {20, 20, 360, 760 - 760.f / 15}, 760.f / 15},
        {"PlacedWindowKeepsItsCorner",
         {100, 50, 500, 600},
         1080,
         1920,
         WS::HalfSize,
         {100, 50, 500, 920},
         40},
    };
    for (const PlacementCase& c : cases) {
        // Starts at a value that no case expects, so a call that fails to write the banner space
        // is noticed.
        float banner = -1;
        const bs::GuiRect r =
            QuorLoggerConsole::WindowPlacement(c.current, c.width, c.height, c.size, banner);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
        EXPECT_FLOAT_EQ(banner, c.bannerSpace) << c.name;
    }
}

class ConsoleDrawingTest : public ConsoleComponentTest {
protected:
    void SetUp() override {
        ConsoleComponentTest::SetUp();
        bs::Screen::setSize(1080, 1920);
        gui = world.engine().module<bs::GuiModule>();
        // The GUI is installed when the engine has none yet, with the same 1080 by 1920 as the
        // screen, so that layout and window placement agree.
        if (gui == nullptr)
            gui = &bs::GuiModule::install(world.engine(), [] { return bs::Vec2(1080, 1920); });
    }
    void TearDown() override {
        bs::Screen::setSize(previous.x, previous.y);
        ConsoleComponentTest::TearDown();
    }
    const bs::GuiWidgetRecord* widget(bs::GuiWidgetKind kind, const std::string& text) const {
        return gui->context().findWidget(kind, text);
    }
    bs::GuiModule* gui = nullptr;
    // Initialised during construction, before SetUp changes the size, so TearDown can restore what
    // was there.
    const glm::ivec2 previous{bs::Screen::width(), bs::Screen::height()};
};

TEST_F(ConsoleDrawingTest, WindowShowsTheEntriesAndTheControls) {
    QuorLoggerConsole& console = addConsole(true);
    world.step();
    // Drops whatever was logged while the console started, so the lists begin with the line below.
    QuorLoggerConsole::ClearLogs();
    QuorLogger::GetInstance("P:").LogWarning("careful");
    world.runFrames(3);
    const bs::GuiWidgetRecord* window = widget(bs::GuiWidgetKind::Window, "QuorLoggerConsole");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->rect.width, 1040);
    EXPECT_NE(widget(bs::GuiWidgetKind::Label, "P: careful"), nullptr);
    EXPECT_NE(widget(bs::GuiWidgetKind::Toggle, "FS"), nullptr);
    EXPECT_NE(widget(bs::GuiWidgetKind::Toggle, " Collapse"), nullptr);
    EXPECT_NE(widget(bs::GuiWidgetKind::Toggle, "StackTrace"), nullptr);
    EXPECT_NE(widget(bs::GuiWidgetKind::Button, "Clear"), nullptr);
    // The second identical warning raises the collapsed count to 2, which is drawn as a box beside
    // the row.
    console.isCollapsed = true;
    QuorLogger::GetInstance("P:").LogWarning("careful");
    world.runFrames(2);
    EXPECT_NE(widget(bs::GuiWidgetKind::Box, "2"), nullptr);
    console.visible = false;
    world.step();
    EXPECT_EQ(widget(bs::GuiWidgetKind::Window, "QuorLoggerConsole"), nullptr);
}

// The size is copied into the style when the style is first fetched. Changing fontSize from 31 to
// 12 after that leaves the drawn text at 31.
TEST_F(ConsoleDrawingTest, TheLabelFontSizeIsSetOnceWhenTheStyleIsFetched) {
    QuorLoggerConsole& console = addConsole(true);
    console.fontSize = 31;
    world.runFrames(2);
    ASSERT_TRUE(console.labelStyle);
    EXPECT_EQ(console.labelStyle->fontSize, 31);
    console.fontSize = 12;
    world.runFrames(2);
    EXPECT_EQ(console.labelStyle->fontSize, 31);
}

// Lightweight mode still draws a label per line but opens no window, so the window's controls are
// not available in it.
TEST_F(ConsoleDrawingTest, LightweightDrawsTheLinesWithoutAWindow) {
    QuorLoggerConsole& console = addConsole(true);
    console.lightweight = true;
    world.step();
    bs::Log::info("plain line");
    world.runFrames(2);
    EXPECT_EQ(widget(bs::GuiWidgetKind::Window, "QuorLoggerConsole"), nullptr);
    EXPECT_NE(widget(bs::GuiWidgetKind::Label, "plain line"), nullptr);
}

}  // namespace
