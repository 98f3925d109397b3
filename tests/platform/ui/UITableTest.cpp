/*
 * Checks how a table arranges its children into columns and rows. TableScene makes a two-column
 * table at a fixed point, cell() adds children of a given size, and the tests compare screen
 * rectangles after reposition() or after a world step. Screen y grows upwards, so rows going down
 * have falling y values.
 */
#include "platform/ui/UITable.h"

#include <string>
#include <vector>

#include "UiScene.h"

namespace bs {
namespace {

class TableScene : public test::UiScene {
public:
    TableScene() {
        // Zero size at (100, 500), so expected positions are measured from this one point.
        tableObject = &element("Table", {100, 500, 0, 0});
        tableRect = tableObject->getComponent<RectTransform>();
        table = &tableObject->addComponent<UITable>();
        table->columns = 2;
        table->padding = {5, 5};
    }
    // The position given here is a placeholder; the table decides the final one.
    RectTransform& cell(const std::string& name, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
        GameObject& go = element(name, {0, 0, size.x, size.y}, tableObject);
        auto* rt = go.getComponent<RectTransform>();
        rt->pivot = pivot;
        return *rt;
    }
    GameObject* tableObject = nullptr;
    RectTransform* tableRect = nullptr;
    UITable* table = nullptr;
};

TEST_F(TableScene, RowsGoDownFromTheUpperLeftWithPaddedCells) {
    RectTransform& a = cell("A", {40, 20});
    RectTransform& b = cell("B", {60, 30}, {1, 0});
    RectTransform& c = cell("C", {50, 10});
    table->reposition();
    // Padding goes on both sides of a cell. A is at y 500 - 5 - 20 = 475, B at x 100 + (5 + 50 +
    // 5) + 5 = 165, and C at y 500 - (5 + 30 + 5) - 5 - 10 = 445.
    EXPECT_EQ(a.screenRect(), UiRect(105, 475, 40, 20));
    EXPECT_EQ(b.screenRect(), UiRect(165, 465, 60, 30)) << "column 0 is as wide as its widest element (C)";
    EXPECT_EQ(c.screenRect(), UiRect(105, 445, 50, 10)) << "row 0 is as tall as its tallest element (B)";
}

TEST_F(TableScene, UpwardsFromTheLowerLeft) {
    table->direction = UITable::Direction::Up;
    RectTransform& a = cell("A", {40, 20});
    cell("B", {60, 30});
    RectTransform& c = cell("C", {50, 10});
    table->reposition();
    EXPECT_EQ(a.screenRect(), UiRect(105, 505, 40, 20));
    // Row 0 takes 5 + 30 + 5 = 40 upwards, so C starts at 500 + 40 + 5 = 545.
    EXPECT_EQ(c.screenRect(), UiRect(105, 545, 50, 10));
}

TEST_F(TableScene, SkipsHiddenChildrenUnlessAskedAndSortsByName) {
    // Zero columns puts the children in a single row.
    table->columns = 0;
    RectTransform& b = cell("B", {10, 10});
    RectTransform& hidden = cell("H", {10, 10});
    RectTransform& a = cell("A", {10, 10});
    hidden.gameObject().setActive(false);
    table->reposition();
    // B fills the first 20 units and the hidden child takes no room, so A lands at 100 + 20 + 5.
    EXPECT_EQ(a.screenRect().x, 125.f);
    table->sorting = UITable::Sorting::Alphabetic;
    table->hideInactive = false;
    table->reposition();
    EXPECT_EQ(a.screenRect().x, 105.f);
    EXPECT_EQ(b.screenRect().x, 125.f);
    EXPECT_EQ(hidden.screenRect().x, 145.f);
}

TEST_F(TableScene, ScaledElementsTakeTheirScaledSize) {
    table->columns = 0;
    RectTransform& a = cell("A", {10, 10});
    RectTransform& b = cell("B", {10, 10});
    a.transform().setLocalScale({2, 2, 1});
    table->reposition();
    EXPECT_EQ(a.screenRect(), UiRect(105, 475, 20, 20));
    // A counts as 20 wide, so its cell is 30 and B starts at 100 + 30 + 5 = 135.
    EXPECT_EQ(b.screenRect().x, 135.f);
}

TEST_F(TableScene, ArrangesAtStartAndWhenAskedInLateUpdate) {
    RectTransform& a = cell("A", {40, 20});
    int repositions = 0;
    table->onReposition.subscribe(this, 0, [&] { ++repositions; });
    world.step();
    EXPECT_EQ(a.screenRect(), UiRect(105, 475, 40, 20));
    a.sizeDelta = {20, 20};
    // A changed size alone does not rearrange the table: the count stays at 1 until repositionNow
    // is set, and that flag is cleared once served.
    world.step();
    EXPECT_EQ(repositions, 1);
    table->repositionNow = true;
    world.step();
    EXPECT_EQ(repositions, 2);
    EXPECT_FALSE(table->repositionNow);
    EXPECT_EQ(a.screenRect(), UiRect(105, 475, 20, 20));
}

}  // namespace
}  // namespace bs
