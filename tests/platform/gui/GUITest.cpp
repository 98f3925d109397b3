/*
 * Exercises the widgets that take explicit rectangles, and the windows that hold them. Input is
 * played as a row of passes: pointerPass() sets the pointer position and button state and then
 * draws, so a click takes one pass with the button down and another with it up. The tests read the
 * result from the return value, from the recorded widgets or from both. WindowTest adds a window
 * whose returned rectangle is fed back in, which is how a drag lasts over several passes.
 */
#include "platform/gui/GUI.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/gui/GuiFixture.h"
#include "platform/gui/GuiPainter.h"

namespace bs::test {
namespace {

class GUITest : public GuiFixture {};

// One press and release: the pointer is at down while the button is held and at up when it is let
// go; clicks tells whether the release must count.
struct PressCase {
    const char* name;
    Vec2 down;
    Vec2 up;
    bool clicks;
};

TEST_F(GUITest, ButtonClicksOnReleaseOnlyWhenPressedAndReleasedOverIt) {
    // Covers x from 100 up to but not including 220, and y from 100 up to but not including 140,
    // which is why a press at x = 220 misses.
    const GuiRect rect{100, 100, 120, 40};
    const std::vector<PressCase> cases = {
        {"press and release inside", {150, 120}, {160, 125}, true},
        {"press outside, release inside", {50, 50}, {150, 120}, false},
        {"press inside, release outside", {150, 120}, {400, 400}, false},
        {"right edge is outside", {220, 120}, {220, 120}, false},
        {"top left corner is inside", {100, 100}, {100, 100}, true},
    };
    for (const PressCase& c : cases) {
        bool clicked = false;
        // Assigned in each pass and not accumulated, so it tells what the latest pass returned.
        // The check for a second report depends on that.
        auto draw = [&] { clicked = GUI::button(rect, "OK"); };
        // Moves the pointer off the button and lets it go, so no hover or press is carried over
        // from the case before.
        gui.setPointer({0, 0}, false);
        settle(draw);
        pointerPass(c.down, true, draw);
        EXPECT_FALSE(clicked) << c.name << ": nothing on the press";
        pointerPass(c.up, false, draw);
        EXPECT_EQ(clicked, c.clicks) << c.name;
        EXPECT_EQ(widget(GuiWidgetKind::Button, "OK").value, c.clicks) << c.name;
        pointerPass(c.up, false, draw);
        EXPECT_FALSE(clicked) << c.name << ": a click is reported once";
    }
}

TEST_F(GUITest, RectanglesHaveTheirOriginAtTheTopLeftOfTheirSpace) {
    settle([&] {
        GUI::box({10, 20, 100, 30}, "screen");
        GUILayout::beginArea({200, 300, 100, 100});
        GUI::label({5, 6, 50, 20}, "in area");
        GUILayout::endArea();
        GUI::window(
            3, {400, 50, 200, 150},
            [](int) {
                GUI::button({10, 40, 80, 20}, "in window");
            },
            "W");
    });
    EXPECT_EQ(widget(GuiWidgetKind::Box, "screen").rect, GuiRect(10, 20, 100, 30));
    // The area's corner is added: 200 + 5 and 300 + 6.
    EXPECT_EQ(widget(GuiWidgetKind::Label, "in area").rect, GuiRect(205, 306, 50, 20));
    // Counted from the window's own corner, 400 + 10 and 50 + 40. The window's padding plays no
    // part for explicit rectangles, unlike for laid out content.
    EXPECT_EQ(widget(GuiWidgetKind::Button, "in window").rect, GuiRect(410, 90, 80, 20));
    EXPECT_EQ(widget(GuiWidgetKind::Button, "in window").windowId, 3);
    // A widget drawn outside a window carries the id -1.
    EXPECT_EQ(widget(GuiWidgetKind::Box, "screen").windowId, -1);
}

TEST_F(GUITest, ButtonsWithTheSameTextAreToldApart) {
    int clicks[2] = {0, 0};
    auto draw = [&] {
        if (GUI::button({0, 0, 100, 30}, "Back")) ++clicks[0];
        if (GUI::button({0, 50, 100, 30}, "Back")) ++clicks[1];
    };
    settle(draw);
    // Inside the second button only, which spans y from 50 to 80. If both shared an identity
    // through their text, the first could claim the click.
    pointerPass({50, 60}, true, draw);
    pointerPass({50, 60}, false, draw);
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(GUITest, AClickSurvivesWidgetsAppearingBeforeTheButton) {
    int rows = 0;
    bool clicked = false;
    auto draw = [&] {
        for (int i = 0; i < rows; ++i) GUI::button({0, 200.f + 20 * i, 50, 20}, "row");
        clicked = GUI::button({300, 0, 100, 30}, "Clear");
    };
    settle(draw);
    pointerPass({350, 15}, true, draw);
    // Three more buttons now come before the pressed one. An identity taken from the drawing order
    // alone would shift here and the release would find no matching press.
    rows = 3;
    pointerPass({350, 15}, false, draw);
    EXPECT_TRUE(clicked);
}

TEST_F(GUITest, ToggleFlipsOnClickAndKeepsItsValue) {
    bool value = false;
    auto draw = [&] { value = GUI::toggle({10, 10, 80, 30}, value, "Collapse"); };
    settle(draw);
    EXPECT_FALSE(value);
    pointerPass({20, 20}, true, draw);
    EXPECT_FALSE(value);
    pointerPass({20, 20}, false, draw);
    EXPECT_TRUE(value);
    EXPECT_TRUE(widget(GuiWidgetKind::Toggle, "Collapse").value);
    // Another pass with the button still up must not flip the value again.
    pointerPass({20, 20}, false, draw);
    EXPECT_TRUE(value);
    pointerPass({20, 20}, true, draw);
    pointerPass({20, 20}, false, draw);
    EXPECT_FALSE(value);
}

class WindowTest : public GUITest {
protected:
    void draw() {
        // Stores the returned rectangle for the next pass. Without this a dragged window would be
        // drawn at its old place again.
        rect = GUI::window(
            123456, rect,
            [&](int) {
                // The button comes first in the expression: with pressed in front, || would skip
                // the call once it was true and the button would no longer be drawn.
                pressed = GUI::button({10, 40, 80, 30}, "Inside") || pressed;
            },
            "QuorLoggerConsole");
    }
    void run(Vec2 at, bool down) {
        pointerPass(at, down, [&] { draw(); });
    }
    GuiRect rect{20, 20, 400, 300};
    bool pressed = false;
};

TEST_F(WindowTest, DraggedByItsTitleStripItMovesWithThePointer) {
    run({0, 0}, false);
    run({0, 0}, false);
    // 10 below the window's top edge, so the press lands on the title strip. Later positions are
    // measured from this point.
    run({200, 30}, true);
    EXPECT_EQ(rect, GuiRect(20, 20, 400, 300)) << "the press alone does not move it";
    // The pointer went 40 right and 25 down, so the window goes from (20, 20) to (60, 45).
    run({240, 55}, true);
    EXPECT_EQ(rect, GuiRect(60, 45, 400, 300));
    // 500 right and 470 down from the press, which gives (520, 490).
    run({700, 500}, true);
    EXPECT_EQ(rect, GuiRect(520, 490, 400, 300)) << "it follows a pointer that left the strip";
    run({700, 500}, false);
    // The button is up by now, so the pointer can move away without taking the window along.
    run({100, 100}, false);
    EXPECT_EQ(rect, GuiRect(520, 490, 400, 300));
    EXPECT_EQ(widget(GuiWidgetKind::Window, "QuorLoggerConsole").rect, rect);
}

TEST_F(WindowTest, PressingItsContentDoesNotDragIt) {
    run({0, 0}, false);
    run({0, 0}, false);
    // 180 below the window's top and clear of the button, so the press falls on empty content.
    run({200, 200}, true);
    run({260, 250}, true);
    run({260, 250}, false);
    EXPECT_EQ(rect, GuiRect(20, 20, 400, 300));
}

TEST_F(WindowTest, ACustomDragAreaReplacesTheTitleStrip) {
    // Wider than the window, so it spans the whole width whatever size the window has.
    const GuiRect titleBar{0, 0, 10000, 40};
    auto custom = [&] {
        rect = GUI::window(
            1, rect, [&](int) { GUI::dragWindow(titleBar); }, "W");
    };
    settle(custom);
    // 35 below the window's top, inside the 40 high bar. The next pass moves the pointer by (10,
    // 10), and the window with it.
    pointerPass({300, 55}, true, custom);
    pointerPass({310, 65}, true, custom);
    EXPECT_EQ(rect, GuiRect(30, 30, 400, 300));
}

TEST_F(WindowTest, ItCoversWidgetsBeneathIt) {
    bool below = false;
    auto both = [&] {
        below = GUI::button({100, 150, 100, 40}, "Below") || below;
        draw();
    };
    settle(both);
    // Lies on the lower button and inside the window, but not on the window's own button, so the
    // window has to swallow the press.
    pointerPass({150, 170}, true, both);
    pointerPass({150, 170}, false, both);
    EXPECT_FALSE(below);
    // The window's button covers x from 30 to 110 and y from 60 to 90 on the screen, so this press
    // hits it.
    pointerPass({40, 75}, true, both);
    pointerPass({40, 75}, false, both);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(gui.wantsPointer());
    // Outside the window and the lower button, so the GUI no longer claims the pointer.
    pointerPass({700, 550}, false, both);
    EXPECT_FALSE(gui.wantsPointer());
}

TEST_F(WindowTest, AThrowingWindowFunctionLeavesTheGuiUsable) {
    // The pass is opened and closed by hand so that the exception can be caught while it is still
    // running.
    gui.beginPass(kWidth, kHeight, 1.f / 60);
    EXPECT_THROW(GUI::window(
                     9, {0, 0, 100, 100},
                     [](int) {
                         // Leaves a group open at the throw. It must be unwound with the window,
                         // or the widgets drawn afterwards would end up in the wrong place.
                         GUILayout::beginHorizontal();
                         throw std::runtime_error("boom");
                     },
                     "T"),
                 std::runtime_error);
    GUI::button({0, 200, 50, 20}, "after");
    gui.endPass();
    EXPECT_NE(gui.findWidget(GuiWidgetKind::Button, "after"), nullptr);
    settle([&] { draw(); });
    EXPECT_NE(gui.findWidget(GuiWidgetKind::Button, "Inside"), nullptr);
}

TEST_F(WindowTest, ASecondWindowWithTheSameIdIsRefused) {
    settle([&] {
        GUI::window(5, {0, 0, 100, 100}, nullptr, "A");
        // The refused window hands its rectangle back unchanged, so a caller that stores the
        // result keeps its position.
        EXPECT_EQ(GUI::window(5, {200, 0, 100, 100}, nullptr, "B"), GuiRect(200, 0, 100, 100));
    });
    EXPECT_NE(gui.findWidget(GuiWidgetKind::Window, "A"), nullptr);
    EXPECT_EQ(gui.findWidget(GuiWidgetKind::Window, "B"), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST_F(GUITest, StylesResolveStatesAndColoursResetEachPass) {
    GuiStyle selected = gui.skin().button;
    selected.normal.background = selected.hover.background;
    EXPECT_NE(selected.normal, gui.skin().button.normal);
    // With all three flags false the normal state is picked, which now holds the hover background.
    EXPECT_EQ(GuiPainter::pickState(selected, false, false, false).background,
              gui.skin().button.hover.background);

    GuiStyle bare;
    bare.normal.background.color = {1, 0, 0, 1};
    // Only the normal state has a background here, so asking for another state has to fall back to
    // it.
    EXPECT_EQ(GuiPainter::pickState(bare, true, true, false).background, bare.normal.background)
        << "empty states fall back to normal";

    pass([] { GUI::setContentColor({1, 0, 0, 1}); });
    // White again, though the pass before set red and did not put it back.
    pass([] { EXPECT_EQ(GUI::contentColor(), (Color{1, 1, 1, 1})); });
}

TEST_F(GUITest, NonsenseRectanglesAreTamed) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    settle([&] {
        GUI::button({nan, 10, 50, 50}, "nan");
        GUI::box({0, 0, inf, -inf}, "inf");
        GUI::toggle({-1e30f, 1e30f, 1e30f, 1e30f}, false, "huge");
        const GuiRect moved = GUI::window(
            2, {nan, nan, nan, nan}, [](int) { GUILayout::button("in"); }, "w");
        EXPECT_TRUE(std::isfinite(moved.x) && std::isfinite(moved.width));
        GUILayout::beginArea({nan, 0, inf, 100});
        GUILayout::label("area");
        GUILayout::endArea();
    });
    // Only the x that is not a number becomes 0; the other three values are kept.
    EXPECT_EQ(widget(GuiWidgetKind::Button, "nan").rect, GuiRect(0, 10, 50, 50));
    // One sum checks four values: a NaN or an infinity in any of them makes the sum non-finite,
    // and opposite infinities add up to NaN.
    for (const GuiWidgetRecord& r : gui.lastPassWidgets())
        EXPECT_TRUE(std::isfinite(r.rect.x + r.rect.y + r.rect.width + r.rect.height)) << r.text;
}

TEST_F(GUITest, CallsOutsideAPassDoNothing) {
    EXPECT_FALSE(GUI::button({0, 0, 10, 10}, "x"));
    EXPECT_TRUE(GUI::toggle({0, 0, 10, 10}, true, "x"));
    // The window function must not be called at all, and the rectangle comes back as given.
    EXPECT_EQ(GUI::window(
                  1, {1, 2, 3, 4}, [](int) { FAIL() << "not drawn outside a pass"; }, "x"),
              GuiRect(1, 2, 3, 4));
    GUI::box({0, 0, 10, 10}, "x");
    EXPECT_TRUE(gui.lastPassWidgets().empty());
}

}  // namespace
}  // namespace bs::test
