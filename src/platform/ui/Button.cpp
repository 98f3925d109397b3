#include "platform/ui/Button.h"

#include "platform/core/Fields.h"

namespace bs {

void Button::fields(FieldVisitor& v) {
    v.field("interactable", interactable);
    onClickCalls.fields(v, "onClickTargets", "onClickMethods", "onClickArguments");
}

bool Button::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return false;
    onClickCalls.invoke({}, *this);
    onClick.raise();
    return true;
}

}  // namespace bs
