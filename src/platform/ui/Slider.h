#pragma once

#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/PersistentCalls.h"
#include "platform/ui/Selectable.h"

namespace bs {

class RectTransform;

// A value between `minValue` and `maxValue` shown by a fill and a handle. The value is always kept within
// the range (and whole when `wholeNumbers`); setting a different value raises `onValueChanged` after the
// calls bound in content. Pressing or dragging on the slider sets the value under the pointer.
//
// The fill follows the value: a Filled Image on the fill object gets the share as its fill amount,
// otherwise the fill's anchors span the share of its parent. The handle's anchors sit at the share.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    // Bound in content: "onValueChangedTargets", "onValueChangedMethods", "onValueChangedArguments"; an
    // empty argument passes the new value as text.
    PersistentCalls onValueChangedCalls;

    void fields(FieldVisitor& v) override;
    void onEnable() override;

    float value() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a share of the range, in [0, 1].
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(Vec2 screenPoint);

    float value_ = 0.f;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr EnumName list[] = {
        {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
};

}  // namespace bs
