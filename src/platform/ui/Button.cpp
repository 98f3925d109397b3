/*
 * Refuses a click while the button is not interactable; otherwise runs the content-bound calls,
 * then the event's listeners.
 */
#include "platform/ui/Button.h"

#include "platform/core/Fields.h"

namespace bs {

void Button::fields(FieldVisitor& v) {
    selectableFields(v);
    onClickCalls.fields(v, "onClickTargets", "onClickMethods", "onClickArguments");
}

bool Button::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return false;
    onClickCalls.invoke({}, *this);
    onClick.raise();
    return true;
}

}  // namespace bs
