/*
 * Lays child rectangles out in a grid in two passes: the first measures scaled sizes to find
 * column widths and row heights, the second places each pivot from running offsets. Start, a set
 * repositionNow flag and direct calls all end in reposition(), which takes its elements from
 * children() and raises onReposition when done.
 */
#include "platform/ui/UITable.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace bs {

void UITable::fields(FieldVisitor& v) {
    v.field("columns", columns);
    v.field("direction", direction);
    v.field("sorting", sorting);
    v.field("hideInactive", hideInactive);
    v.field("padding", padding);
    v.field("repositionNow", repositionNow);
}

void UITable::start() {
    reposition();
}

void UITable::lateUpdate() {
    if (!repositionNow) return;
    // Cleared first, so an onReposition handler can set it again for a later frame.
    repositionNow = false;
    reposition();
}

std::vector<RectTransform*> UITable::children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        // Looks at the child's own flag, so children of an inactive table still count.
        if (hideInactive && !go.activeSelf()) continue;
        if (RectTransform* rt = go.getComponent<RectTransform>()) out.push_back(rt);
    }
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(out.begin(), out.end(), [](const RectTransform* a, const RectTransform* b) {
            return a->name() < b->name();
        });
    return out;
}

void UITable::reposition() {
    const std::vector<RectTransform*> items = children();
    // Must come before the divisions below: with columns 0 and no items, perRow would be 0.
    if (items.empty()) {
        onReposition.raise();
        return;
    }
    const std::size_t perRow = columns > 0 ? static_cast<std::size_t>(columns) : items.size();
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
    const std::size_t rows = (items.size() + perRow - 1) / perRow;

    std::vector<Vec2> sizes;
    std::vector<float> widths(perRow, 0.f), heights(rows, 0.f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Vec3& s = items[i]->transform().localScale();
        const Vec2 size = items[i]->rect().size() * Vec2(std::abs(s.x), std::abs(s.y));
        sizes.push_back(size);
        widths[i % perRow] = std::max(widths[i % perRow], size.x);
        heights[i / perRow] = std::max(heights[i / perRow], size.y);
    }

    // Without a rectangle of its own the table has an empty area at (0, 0), and offsets count from
    // there.
    const RectTransform* own = getComponent<RectTransform>();
    const UiRect area = own ? own->rect() : UiRect();
    const bool down = direction == Direction::Down;
    float xOffset = 0.f, yOffset = 0.f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t col = i % perRow, row = i / perRow;
        if (col == 0 && row > 0) {
            xOffset = 0.f;
            yOffset += heights[row - 1] + padding.y * 2.f;
        }
        RectTransform& rt = *items[i];
        const Vec2 size = sizes[i];
        const float left = area.xMin() + xOffset + padding.x;
        Vec2 at;
        at.x = left + size.x * rt.pivot.x;
        if (down) {
            const float top = area.yMax() - yOffset - padding.y;
            at.y = top - size.y * (1.f - rt.pivot.y);
        } else {
            const float bottom = area.yMin() + yOffset + padding.y;
            at.y = bottom + size.y * rt.pivot.y;
        }
        rt.setLocalPivotPosition(at);
        // Padding counts on both sides of a cell: with widths 10 and 20 and padding 2, the left
        // edges are 2 and 14 + 2 = 16.
        xOffset += widths[col] + padding.x * 2.f;
    }
    onReposition.raise();
}

}  // namespace bs
