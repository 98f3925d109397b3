#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace bs {

// A pixel rectangle of the immediate-mode GUI: origin at the top left of its space, y growing downwards.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr GuiRect() = default;
    constexpr GuiRect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vec2 position() const { return {x, y}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    GuiRect translated(Vec2 d) const { return {x + d.x, y + d.y, width, height}; }
    bool overlaps(const GuiRect& o) const {
        return std::min(xMax(), o.xMax()) > std::max(x, o.x) && std::min(yMax(), o.yMax()) > std::max(y, o.y);
    }

    bool operator==(const GuiRect&) const = default;
};

}  // namespace bs
