/*
 * Switches a boolean on clicks or from code, keeps the graphic's enabled state equal to it and
 * reports real changes; both setters and the click go through set().
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace bs {

void Toggle::fields(FieldVisitor& v) {
    selectableFields(v);
    v.field("graphic", graphic);
    v.field("isOn", isOn_);
    onValueChangedCalls.fields(v, "onValueChangedTargets", "onValueChangedMethods",
                               "onValueChangedArguments");
}

void Toggle::onEnable() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

// Even an unchanged value is pushed to the graphic, but listeners hear only of real changes. isOn_
// is stored first, so listeners see the new state.
void Toggle::set(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
    if (!changed || !notify) return;
    onValueChangedCalls.invoke(on ? "true" : "false", *this);
    onValueChanged.raise(on);
}

bool Toggle::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return false;
    setIsOn(!isOn_);
    return true;
}

}  // namespace bs
