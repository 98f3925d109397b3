/*
 * Runs automatic layout calls through GUI passes and checks the screen rectangles recorded for the
 * widgets. A test puts its calls in a lambda, runs it for one or more passes, then looks a widget
 * up by kind and text. Most expected numbers are worked out from the area size, the skin's font
 * size and the style's margins and padding, so they hold when the skin changes. Later tests cover
 * scroll offsets that are handed back from pass to pass, groups closed wrongly or left open, and
 * calls made with no pass running.
 */
#include "platform/gui/GUILayout.h"

#include <string>

#include "platform/gui/GuiFixture.h"

namespace bs::test {
namespace {

class GUILayoutTest : public GuiFixture {};

TEST_F(GUILayoutTest, RowHonoursFixedMinMaxAndStretch) {
    const GuiStyle button = flat(gui.skin().button, true);
    auto draw = [&] {
        GUILayout::beginArea({10, 20, 500, 100});
        GUILayout::beginHorizontal();
        GUILayout::button("Fixed", button, {GUILayout::width(100)});
        GUILayout::button("Wide", button);
        GUILayout::button("Capped", button, {GUILayout::maxWidth(80)});
        GUILayout::button("Min", button, {GUILayout::minWidth(120), GUILayout::expandWidth(false)});
        GUILayout::endHorizontal();
        GUILayout::endArea();
    };
    settle(draw);

    // The stretching button gets what the others leave: 500 - 100 - 80 - 120 = 200. The left edges
    // follow as 10, 110, 310 and 390, and the last button ends at 510, the right edge of the area.
    const float h = gui.skin().fontSize;
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Fixed").rect, GuiRect(10, 20, 100, h));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Wide").rect, GuiRect(110, 20, 200, h));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Capped").rect, GuiRect(310, 20, 80, h));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Min").rect, GuiRect(390, 20, 120, h));
    EXPECT_EQ(widget(GuiWidgetKind::Horizontal, "").rect, GuiRect(10, 20, 500, h));

    // A copy, because the next pass fills the list anew. Equal rectangles afterwards mean the
    // layout has come to rest and does not creep from pass to pass.
    const std::vector<GuiWidgetRecord> before = gui.lastPassWidgets();
    pass(draw);
    // Stops the test on a mismatch, since the loop indexes the new list by the old one's size.
    ASSERT_EQ(gui.lastPassWidgets().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(gui.lastPassWidgets()[i].rect, before[i].rect) << i;
}

TEST_F(GUILayoutTest, FlexibleSpaceAndSpacePushEntriesAlong) {
    const GuiStyle button = flat(gui.skin().button, false);
    settle([&] {
        GUILayout::beginArea({0, 0, 300, 200});
        GUILayout::beginHorizontal();
        GUILayout::flexibleSpace();
        GUILayout::button("End", button, {GUILayout::width(50)});
        GUILayout::endHorizontal();
        GUILayout::space(30);
        GUILayout::button("Below", button, {GUILayout::width(60), GUILayout::height(10)});
        GUILayout::endArea();
    });
    // The flexible space takes 300 - 50 = 250 and pushes the button to the right edge. The row is
    // one line high, so the next entry starts at that line plus the 30 of fixed space.
    const float h = gui.skin().fontSize;
    EXPECT_EQ(widget(GuiWidgetKind::Button, "End").rect, GuiRect(250, 0, 50, h));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Below").rect, GuiRect(0, h + 30, 60, 10));
}

TEST_F(GUILayoutTest, DefaultStylesKeepMarginsBetweenEntries) {
    settle([&] {
        GUILayout::beginArea({0, 0, 400, 300});
        GUILayout::button("One");
        GUILayout::button("Two");
        GUILayout::endArea();
    });
    const GuiStyle& b = gui.skin().button;
    const GuiRect one = widget(GuiWidgetKind::Button, "One").rect;
    const GuiRect two = widget(GuiWidgetKind::Button, "Two").rect;
    EXPECT_FLOAT_EQ(one.x, b.margin.left);
    EXPECT_FLOAT_EQ(one.y, b.margin.top);
    EXPECT_FLOAT_EQ(one.width, 400 - b.margin.horizontal());
    EXPECT_FLOAT_EQ(one.height, gui.skin().fontSize + b.padding.vertical());
    // Touching margins overlap instead of adding up: a bottom margin of 4 above a top margin of 6
    // would leave a gap of 6, not 10.
    EXPECT_FLOAT_EQ(two.y, one.yMax() + std::max(b.margin.bottom, b.margin.top));
}

TEST_F(GUILayoutTest, WindowContentStartsInsideItsPaddingAndFollowsTheWindow) {
    const GuiStyle button = flat(gui.skin().button, true);
    GuiRect where{50, 60, 300, 200};
    // Captures the rectangle by reference, so assigning to it below moves the window in the next
    // pass without a new lambda.
    auto draw = [&] {
        GUI::window(
            7, where, [&](int) { GUILayout::button("Inside", button); }, "Title");
    };
    settle(draw);
    const GuiOffset pad = gui.skin().window.padding;
    EXPECT_EQ(widget(GuiWidgetKind::Window, "Title").rect, where);
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Inside").rect,
              GuiRect(50 + pad.left, 60 + pad.top, 300 - pad.horizontal(), gui.skin().fontSize));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Inside").windowId, 7);

    where = {100, 10, 300, 200};
    // A single pass has to be enough: the content is placed from the window's new corner, not from
    // where the window was before.
    pass(draw);
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Inside").rect.position(), Vec2(100 + pad.left, 10 + pad.top));
}

// A scroll view above a button 40 high, in an area 200 high. The offset lives in the fixture so
// that it carries over from one pass to the next.
class ScrollViewTest : public GUILayoutTest {
protected:
    static constexpr int kRows = 20;
    void draw() {
        GUILayout::beginArea({0, 0, 300, 200});
        // The returned offset replaces the one passed in, so clamping and wheel movement reach the
        // test and feed the next pass.
        scroll = GUILayout::beginScrollView(scroll);
        for (int i = 0; i < kRows; ++i) GUILayout::label("row " + std::to_string(i), label);
        GUILayout::endScrollView();
        GUILayout::button("Clear", button, {GUILayout::height(40)});
        GUILayout::endArea();
    }
    void run() {
        pass([&] { draw(); });
    }
    // The initialisers read the skin through gui, which belongs to the base fixture and is
    // therefore built before these members.
    GuiStyle label = flat(gui.skin().label, true);
    GuiStyle button = flat(gui.skin().button, true);
    Vec2 scroll{0, 0};
};

TEST_F(ScrollViewTest, TakesTheFreeHeightAndClipsItsRows) {
    for (int i = 0; i < 5; ++i) run();
    const float line = gui.skin().fontSize;
    const GuiRect view = widget(GuiWidgetKind::ScrollView, "").rect;
    // The button keeps its fixed 40, so the view gets 200 - 40 = 160 of height.
    EXPECT_EQ(view, GuiRect(0, 0, 300, 160));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Clear").rect, GuiRect(0, 160, 300, 40));
    // More rows than fit: the vertical bar appears and takes its width from the rows.
    const GuiRect row0 = widget(GuiWidgetKind::Label, "row 0").rect;
    EXPECT_EQ(row0.position(), Vec2(0, 0));
    EXPECT_LT(row0.width, 300);
    EXPECT_GT(row0.width, 250);
    EXPECT_FLOAT_EQ(widget(GuiWidgetKind::Label, "row 3").rect.y, 3 * line);
    EXPECT_TRUE(widget(GuiWidgetKind::Label, "row 0").visible);
    // Rows outside the clip are still laid out and recorded, only marked as not visible. Row 19
    // starts at 19 lines, which is below 160 for a line height above about 8.4.
    EXPECT_FALSE(widget(GuiWidgetKind::Label, "row 19").visible);
}

TEST_F(ScrollViewTest, ScrollsToAGivenOffsetAndClampsIt) {
    for (int i = 0; i < 5; ++i) run();
    const float line = gui.skin().fontSize;
    // Two lines down puts row 2 at the top edge and row 0 from -2 to -1 lines, wholly above the
    // view. The offset is in range, so it must come back unchanged.
    scroll = {0, 2 * line};
    run();
    EXPECT_FLOAT_EQ(scroll.y, 2 * line);
    EXPECT_FLOAT_EQ(widget(GuiWidgetKind::Label, "row 2").rect.y, 0);
    EXPECT_FALSE(widget(GuiWidgetKind::Label, "row 0").visible);

    // Far past the end, so the offset stops where the last row touches the bottom edge. With lines
    // of 16 the content is 320 high and the limit is 320 - 160 = 160.
    scroll = {0, 1e6f};
    run();
    const float contentHeight = kRows * line;
    EXPECT_FLOAT_EQ(scroll.y, contentHeight - 160);
    EXPECT_TRUE(widget(GuiWidgetKind::Label, "row 19").visible);
}

TEST_F(ScrollViewTest, WheelOverTheViewScrollsIt) {
    for (int i = 0; i < 5; ++i) run();
    // Inside the 300 by 160 view. One pass runs with the pointer there before the wheel turns, so
    // the view is already hovered when the scroll arrives.
    gui.setPointer({150, 80}, false);
    run();
    gui.addScroll(-1);
    run();
    EXPECT_GT(scroll.y, 0);
    const float afterWheel = scroll.y;
    run();
    EXPECT_FLOAT_EQ(scroll.y, afterWheel) << "the offset handed back must stay put";
}

TEST_F(GUILayoutTest, WrappedLabelGrowsDownwardsAtAFixedWidth) {
    const GuiStyle label = flat(gui.skin().label, true);
    const std::string text = "a long log line that cannot fit into a narrow column of text at all";
    settle([&] {
        GUILayout::label(text, label, {GUILayout::width(120)});
        GUILayout::label("next", label);
    });
    const GuiRect wrapped = widget(GuiWidgetKind::Label, text).rect;
    EXPECT_FLOAT_EQ(wrapped.width, 120);
    const float line = gui.skin().fontSize;
    EXPECT_GE(wrapped.height, 3 * line);
    // The height must be a whole number of lines; a remainder would mean extra space was added to
    // the wrapped text.
    EXPECT_FLOAT_EQ(std::fmod(wrapped.height, line), 0);
    EXPECT_FLOAT_EQ(widget(GuiWidgetKind::Label, "next").rect.y, wrapped.yMax());
}

TEST_F(GUILayoutTest, CyrillicTextLaysOut) {
    if (!gui.fontLoaded()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const GuiStyle box = flat(gui.skin().box, false);
    const std::string text = "Привет, мир";
    settle([&] { GUILayout::box(text, box); });
    const GuiRect r = widget(GuiWidgetKind::Box, text).rect;
    EXPECT_GT(r.width, 0);
    // Without stretching or padding the box is exactly as wide as its text. The size 0 cannot mean
    // text of no size, as the width it gives has to match one greater than 0.
    EXPECT_FLOAT_EQ(r.width, gui.textSize(text, 0).x);
    // Iterates over UTF-32 so that each step is a whole character; a plain string would yield the
    // single bytes of its UTF-8 form.
    for (char32_t c : std::u32string(U"ПриветЖЯ")) EXPECT_TRUE(gui.hasGlyph(c)) << static_cast<unsigned>(c);
    // Real glyphs, not the fallback: "Ж" is wider than "ж", which a fallback glyph would not show.
    EXPECT_GT(gui.textSize("Ж", 32).x, gui.textSize("ж", 32).x);
}

TEST_F(GUILayoutTest, ComponentsGetTheirOwnTopLevelLayout) {
    const GuiStyle button = flat(gui.skin().button, false);
    auto draw = [&] {
        gui.beginComponent(1);
        GUILayout::button("First", button);
        gui.endComponent();
        gui.beginComponent(2);
        GUILayout::button("Second", button);
        // Left open on purpose: endComponent() has to close the group and report it, so that it
        // does not reach into the next pass.
        GUILayout::beginHorizontal();
        gui.endComponent();
    };
    settle(draw);
    EXPECT_EQ(widget(GuiWidgetKind::Button, "First").rect.position(), Vec2(0, 0));
    // Also at the origin and not below the first button, because each component lays out from the
    // top again.
    EXPECT_EQ(widget(GuiWidgetKind::Button, "Second").rect.position(), Vec2(0, 0));
    EXPECT_FALSE(errors.empty()) << "the group left open by the second component is reported";
}

TEST_F(GUILayoutTest, UnbalancedCallsAreReportedAndRepaired) {
    // Three ends with nothing open, then an end that does not match the open vertical group, then
    // an area, a vertical group and a scroll view that are never closed.
    auto draw = [&] {
        GUILayout::endHorizontal();
        GUILayout::endScrollView();
        GUILayout::endArea();
        GUILayout::beginArea({0, 0, 100, 100});
        GUILayout::beginVertical();
        GUILayout::endHorizontal();
        GUILayout::beginScrollView({0, 0});
        GUILayout::label("left open");
    };
    pass(draw);
    // The four wrong ends and at least one report for what was left open. The exact number is not
    // fixed here.
    EXPECT_GE(errors.size(), 5u);
    // Emptied so that an error seen after the next pass can only come from that pass, showing that
    // nothing stayed open.
    errors.clear();
    pass([] { GUILayout::button("fine"); });
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(gui.findWidget(GuiWidgetKind::Button, "fine"), nullptr);
}

TEST_F(GUILayoutTest, CallsOutsideAPassDoNothing) {
    // Each call returns its neutral answer: no click for a button, the given value for a toggle,
    // the given offset for a scroll view. Callers that store the result therefore lose no state.
    EXPECT_FALSE(GUILayout::button("x"));
    EXPECT_TRUE(GUILayout::toggle(true, "x"));
    EXPECT_EQ(GUILayout::beginScrollView({3, 4}), Vec2(3, 4));
    GUILayout::endScrollView();
    GUILayout::label("x");
    EXPECT_TRUE(gui.lastPassWidgets().empty());
}

}  // namespace
}  // namespace bs::test
