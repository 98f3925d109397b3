#include "platform/ui/UiModule.h"

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

Component* handlerAt(Vec2 p) {
    const Graphic* hit = Ui::raycast(p);
    return hit ? Ui::pointerHandlerOf(hit->gameObject()) : nullptr;
}

}  // namespace

Component* UiModule::pressedHandler() const {
    return dynamic_cast<Component*>(pressed_.object());
}

Component* UiModule::hoveredHandler() const {
    return dynamic_cast<Component*>(hovered_.object());
}

void UiModule::sampleInput() {
    const Vec2 p = Input::pointerPosition();
    const bool pressed = Input::pointerPressed();
    // A release reported together with a press ends the earlier press first (a quick second tap).
    if (pressActive_ && Input::pointerReleased()) release(p);
    if (pressed) press(p);
    Component* under = handlerAt(p);
    hovered_.setObject(under);
    if (!pressActive_) return;
    overPressed_ = under && under == pressedHandler();
    if (!Input::pointerHeld()) {
        release(p);
    } else if (!pressed && p != lastPosition_) {
        if (Component* c = pressedHandler()) Ui::asHandler(c)->onDrag({p, pressPosition_, p - lastPosition_});
        lastPosition_ = p;
    }
}

void UiModule::press(Vec2 p) {
    pressActive_ = true;
    pressPosition_ = lastPosition_ = p;
    Component* handler = handlerAt(p);
    pressed_.setObject(handler);
    if (handler) Ui::asHandler(handler)->onPointerDown({p, p, Vec2(0.f)});
}

void UiModule::release(Vec2 p) {
    Component* handler = pressedHandler();
    pressActive_ = false;
    pressed_.reset();
    if (!handler) return;
    const PointerEventData e{p, pressPosition_, p - lastPosition_};
    Ui::asHandler(handler)->onPointerUp(e);
    if (handler->alive() && handlerAt(p) == handler) Ui::asHandler(handler)->onPointerClick(e);
}

}  // namespace bs
