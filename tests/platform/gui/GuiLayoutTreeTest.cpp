/*
 * Tests the layout solver with made-up text sizes, so that each expected number can be worked out
 * by hand. Two tests call the static steps distribute and applyOptions on bare axes; the others
 * build a small tree under root node 0, adding groups and items by parent index. Nodes and
 * scrollbar settings go in first, then solve runs, and only then are the rectangles read.
 * fakeMeasure serves both while items are added and while the tree is solved.
 */
#include "platform/gui/GuiLayoutTree.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace bs {
namespace {

using Axis = GuiLayoutTree::Axis;
using Kind = GuiLayoutTree::Kind;
constexpr float kInf = GuiLayoutTree::kUnbounded;

// Every character is 10 px wide and a line is as high as the font size; wrapping breaks anywhere.
Vec2 fakeMeasure(const std::string& text, float fontSize, float wrap) {
    const float width = 10.f * static_cast<float>(text.size());
    if (wrap <= 0 || width <= wrap) return {width, fontSize};
    // At least one character per line, so a wrap below 10 px cannot lead to a division by zero.
    // For 25 characters at wrap 96, perLine is floor(9.6) = 9 and lines is ceil(25 / 9) = 3.
    const float perLine = std::max(1.f, std::floor(wrap / 10.f));
    const float lines = std::ceil(static_cast<float>(text.size()) / perLine);
    return {perLine * 10.f, lines * fontSize};
}

struct DistributeCase {
    const char* name;
    std::vector<Axis> requests;
    float available;
    std::vector<float> expected;
};

TEST(GuiLayoutTreeTest, DistributesRoomAlongAGroup) {
    // The values are min, pref, max and stretch.
    const Axis fixed100{100, 100, 100, false};
    const Axis natural50{50, 50, kInf, false};
    const Axis stretch50{50, 50, kInf, true};
    const Axis stretch50max120{50, 50, 120, true};
    const Axis flexible{0, 0, kInf, true};
    const Axis shrinkable{20, 80, kInf, false};
    // In the capped case even shares would be 200 each; the first entry stops at 120 and the other
    // gets 280. In the shrinking case the preferred sizes add up to 180, 30 too many; only the
    // second entry has room between min and pref, so it drops from 80 to 50.
    const std::vector<DistributeCase> cases = {
        {"spare room stays unused without stretching", {fixed100, natural50}, 400, {100, 50}},
        {"a stretching entry takes the rest", {fixed100, stretch50}, 400, {100, 300}},
        {"stretching entries share evenly", {stretch50, stretch50}, 300, {150, 150}},
        {"a max caps a stretching entry, the rest goes on", {stretch50max120, stretch50}, 400, {120, 280}},
        {"flexible room pushes a fixed entry to the end", {flexible, fixed100}, 300, {200, 100}},
        {"between min and pref the gap is shared by shrink room", {fixed100, shrinkable}, 150, {100, 50}},
        {"below the minimum everything is at its minimum", {fixed100, shrinkable}, 50, {100, 20}},
        {"negative room counts as none", {shrinkable}, -10, {20}},
    };
    for (const DistributeCase& c : cases) {
        const std::vector<float> got = GuiLayoutTree::distribute(c.requests, c.available);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-3) << c.name << " #" << i;
    }
}

struct OptionsCase {
    const char* name;
    std::vector<GuiLayoutOption> options;
    bool horizontalAxis;
    Axis expected;
};

TEST(GuiLayoutTreeTest, AppliesOptionsToTheirAxisInOrder) {
    using T = GuiLayoutOption::Type;
    const Axis start{30, 60, kInf, true};
    // Each option works on what the one before it left. With both heights, the minimum of 10
    // replaces 30 and leaves pref at 60, then the maximum caps pref at 50.
    const std::vector<OptionsCase> cases = {
        {"fixed width pins the size and stops stretching", {{T::Width, 40}}, true, {40, 40, 40, false}},
        {"a height option leaves the width alone", {{T::Height, 40}}, true, start},
        {"min width raises min and pref", {{T::MinWidth, 90}}, true, {90, 90, kInf, true}},
        {"max width caps pref and min but keeps stretching", {{T::MaxWidth, 45}}, true, {30, 45, 45, true}},
        {"expand off", {{T::ExpandWidth, 0}}, true, {30, 60, kInf, false}},
        {"min then max both hold", {{T::MinHeight, 10}, {T::MaxHeight, 50}}, false, {10, 50, 50, true}},
        {"a negative size counts as zero", {{T::Width, -5}}, true, {0, 0, 0, false}},
        {"NaN is ignored", {{T::Width, NAN}}, true, start},
    };
    for (const OptionsCase& c : cases) {
        Axis a = start;
        GuiLayoutTree::applyOptions(a, c.options, c.horizontalAxis);
        EXPECT_FLOAT_EQ(a.min, c.expected.min) << c.name;
        EXPECT_FLOAT_EQ(a.pref, c.expected.pref) << c.name;
        EXPECT_EQ(a.max, c.expected.max) << c.name;
        EXPECT_EQ(a.stretch, c.expected.stretch) << c.name;
    }
}

TEST(GuiLayoutTreeTest, RowInsidePaddedRootWithMargins) {
    GuiLayoutTree tree(400, 300, {10, 10, 20, 10}, 12);
    const GuiOffset margin{4, 4, 4, 4};
    const int row = tree.addGroup(0, Kind::Horizontal, {}, {}, false, false, {});
    const std::vector<GuiLayoutOption> fixed = {{GuiLayoutOption::Type::Width, 100}};
    const int a = tree.addItem(row, {"abc", 16, 0, false}, {}, margin, false, false, fixed, fakeMeasure);
    const int b = tree.addItem(row, {"abcd", 16, 0, false}, {}, margin, true, false, {}, fakeMeasure);
    tree.solve(fakeMeasure);

    // The row starts at the root's padding and is 400 - 10 - 10 = 380 wide and 4 + 16 + 4 = 24
    // high. Item b starts at 14 + 100 + 4 = 118 and ends at 390 - 4 = 386, which makes it 268
    // wide.
    EXPECT_EQ(tree.node(row).rect, GuiRect(10, 20, 380, 24));
    EXPECT_EQ(tree.node(a).rect, GuiRect(14, 24, 100, 16));
    // Neighbouring margins overlap (the larger counts once); the stretching item ends at its own margin.
    EXPECT_EQ(tree.node(b).rect, GuiRect(118, 24, 268, 16));
}

TEST(GuiLayoutTreeTest, WrappedTextIsMeasuredAtItsSolvedWidth) {
    GuiLayoutTree tree(100, 300, {}, 12);
    const int label =
        tree.addItem(0, {std::string(25, 'x'), 20, 0, true}, {2, 2, 1, 1}, {}, true, false, {}, fakeMeasure);
    const int after = tree.addItem(0, {"y", 20, 0, false}, {}, {}, false, false, {}, fakeMeasure);
    // The height depends on the width, so the label's width must be known before its text is
    // measured for good: 3 lines of 20 plus 2 of padding make 62, and the next item starts there.
    tree.solve(fakeMeasure);
    // 96 px of text room hold 9 characters a line: 3 lines.
    EXPECT_EQ(tree.node(label).rect, GuiRect(0, 0, 100, 62));
    EXPECT_FLOAT_EQ(tree.node(after).rect.y, 62);
}

TEST(GuiLayoutTreeTest, ScrollViewTakesTheFreeHeightAndItsContentKeepsItsOwn) {
    GuiLayoutTree tree(200, 100, {}, 12);
    const int view = tree.addGroup(0, Kind::ScrollView, {}, {}, true, true, {});
    // Adding a scroll view also makes its content group, the view's first child; the rows go into
    // that.
    const int content = tree.node(view).children.front();
    tree.setScrollbars(view, false, true);
    std::vector<int> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(tree.addItem(content, {"row", 20, 0, false}, {}, {}, true, false, {}, fakeMeasure));
    const std::vector<GuiLayoutOption> bar = {{GuiLayoutOption::Type::Height, 30}};
    const int footer = tree.addItem(0, {"footer", 20, 0, false}, {}, {}, true, false, bar, fakeMeasure);
    // The footer's fixed 30 leaves 70 of the 100 px for the view. The content is not squeezed into
    // them: ten rows of 20 keep their 200. The bar takes 12 of the width, which leaves 188.
    tree.solve(fakeMeasure);

    EXPECT_EQ(tree.node(view).rect, GuiRect(0, 0, 200, 70));
    EXPECT_EQ(tree.node(footer).rect, GuiRect(0, 70, 200, 30));
    // Content coordinates start at the view's content origin; the vertical bar takes its width.
    EXPECT_EQ(tree.node(content).rect, GuiRect(0, 0, 188, 200));
    EXPECT_EQ(tree.node(rows[9]).rect, GuiRect(0, 180, 188, 20));
}

TEST(GuiLayoutTreeTest, ChildLookupChecksKindAndPosition) {
    GuiLayoutTree tree(100, 100, {}, 12);
    const int row = tree.addGroup(0, Kind::Horizontal, {}, {}, false, false, {});
    tree.addSpace(row, 5);
    EXPECT_EQ(tree.child(0, 0, Kind::Horizontal), row);
    // A wrong kind, a position past the last child and an unknown parent index all answer -1.
    EXPECT_EQ(tree.child(0, 0, Kind::Vertical), -1);
    EXPECT_EQ(tree.child(0, 1, Kind::Horizontal), -1);
    // Indices are handed out in the order of adding, so the space made right after the row is row
    // + 1.
    EXPECT_EQ(tree.child(row, 0, Kind::Space), row + 1);
    EXPECT_EQ(tree.child(42, 0, Kind::Space), -1);
}

}  // namespace
}  // namespace bs
