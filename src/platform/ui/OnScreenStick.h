#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace bs {

class RectTransform;

// The on-screen stick: pressed and dragged, it writes the pointer's offset from the stick's centre, as a
// share of `movementRange` (canvas units) clamped to the unit circle, into the virtual axes
// `horizontalAxisName` and `verticalAxisName` (Input::setVirtualAxis), and moves its `handle` by that
// offset. Released, disabled or destroyed, it sets both axes back to 0 and recentres the handle.
// It needs a raycast-target graphic on its object (the stick's base) to be pressed.
class OnScreenStick : public Component, public PointerHandler {
public:
    enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

    float movementRange = 100.f;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    Ref<RectTransform> handle;

    void fields(FieldVisitor& v) override;
    void onDisable() override;

    Vec2 value() const { return value_; }
    bool dragging() const { return dragging_; }

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

private:
    void moveTo(Vec2 screenPoint);
    void write(Vec2 v, Vec2 handleOffset);

    Vec2 value_{0.f};
    bool dragging_ = false;
};

template <>
struct EnumNames<OnScreenStick::AxisOption> {
    static constexpr EnumName list[] = {{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}};
};

}  // namespace bs
