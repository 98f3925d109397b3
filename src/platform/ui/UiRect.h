/*
 * Holds a canvas rectangle as a corner plus a size and derives its edges, centre and hit test from
 * those four numbers.
 */
#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace bs {

// A rectangle of the canvas: origin at the bottom left of its space, y growing upwards.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    // Takes opposite corners in either order: (5, 1) and (2, 4) give x 2, y 1, width 3, height 3.
    static UiRect fromMinMax(Vec2 a, Vec2 b) {
        const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The right and top edges are outside, so rectangles that merely touch share no point and an
    // empty one contains none.
    bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

    bool operator==(const UiRect&) const = default;
};

}  // namespace bs
