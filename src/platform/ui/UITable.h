#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {

class RectTransform;

// Arranges the child elements in a grid of `columns` columns (0: a single row), in sibling order (or by
// name), starting at the table's upper left corner and going down (or at its lower left, going up).
// Every column is as wide as its widest element and every row as tall as its tallest (sizes times the
// elements' scales), and each cell is padded by `padding` on every side. Children without a
// RectTransform, and inactive ones when `hideInactive`, are skipped.
//
// It arranges at start, in lateUpdate when `repositionNow` is set (which it clears), and on reposition().
class UITable : public Component {
public:
    enum class Direction { Down = 0, Up = 1 };
    enum class Sorting { None = 0, Alphabetic = 1 };

    int columns = 0;
    Direction direction = Direction::Down;
    Sorting sorting = Sorting::None;
    bool hideInactive = true;
    Vec2 padding{0.f, 0.f};
    bool repositionNow = false;
    Event<> onReposition;

    void fields(FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    void reposition();
    // The elements the table arranges, in their order.
    std::vector<RectTransform*> children() const;
};

template <>
struct EnumNames<UITable::Direction> {
    static constexpr EnumName list[] = {{"Down", 0}, {"Up", 1}};
};
template <>
struct EnumNames<UITable::Sorting> {
    static constexpr EnumName list[] = {{"None", 0}, {"Alphabetic", 1}};
};

}  // namespace bs
