/*
 * Converts pointer positions into a stick value for the virtual axes and the handle. Press and
 * drag go through moveTo, which measures and limits the offset, while release and disabling pass
 * zeros straight to write. There value_, the axes and the handle change together.
 */
#include "platform/ui/OnScreenStick.h"

#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace bs {

void OnScreenStick::fields(FieldVisitor& v) {
    v.field("movementRange", movementRange);
    v.field("axesToUse", axesToUse);
    v.field("horizontalAxisName", horizontalAxisName);
    v.field("verticalAxisName", verticalAxisName);
    v.field("handle", handle);
}

void OnScreenStick::onDisable() {
    // A stick switched off while held must not leave the ship steering.
    dragging_ = false;
    write(Vec2(0.f), Vec2(0.f));
}

void OnScreenStick::onPointerDown(const PointerEventData& e) {
    dragging_ = true;
    moveTo(e.position);
}

void OnScreenStick::onDrag(const PointerEventData& e) {
    if (dragging_) moveTo(e.position);
}

void OnScreenStick::onPointerUp(const PointerEventData&) {
    dragging_ = false;
    write(Vec2(0.f), Vec2(0.f));
}

void OnScreenStick::moveTo(Vec2 p) {
    const RectTransform* rt = getComponent<RectTransform>();
    if (!rt || movementRange <= 0.f) return;
    const RectTransform::Frame f = rt->frame();
    if (f.scale.x == 0.f || f.scale.y == 0.f) return;
    // In canvas units: 120 pixels to the right at a scale of 2 is 60, which a range of 100 turns
    // into 0.6.
    Vec2 offset = (p - f.toScreen(f.local.center())) / f.scale;
    // The unused axis is dropped before the length is taken, so sideways drift cannot shorten the
    // other.
    if (axesToUse == AxisOption::OnlyHorizontal) offset.y = 0.f;
    if (axesToUse == AxisOption::OnlyVertical) offset.x = 0.f;
    const float length = glm::length(offset);
    if (length > movementRange) offset *= movementRange / length;
    write(offset / movementRange, offset);
}

void OnScreenStick::write(Vec2 v, Vec2 handleOffset) {
    value_ = v;
    // An axis outside axesToUse is not written at all, not even with 0.
    if (axesToUse != AxisOption::OnlyVertical) Input::setVirtualAxis(horizontalAxisName, v.x);
    if (axesToUse != AxisOption::OnlyHorizontal) Input::setVirtualAxis(verticalAxisName, v.y);
    if (RectTransform* h = handle.get()) h->anchoredPosition = handleOffset;
}

}  // namespace bs
