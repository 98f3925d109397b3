/*
 * Turns each input sample into down, drag, up and click calls on pointer handlers found by
 * raycast. Touches are routed first, each with its own entry in touchPresses_; the main pointer
 * then uses a single press state, from press() through drags to release(). Handlers are held
 * through references and looked up again when needed, and a click needs a fresh raycast at the
 * release point to find the same handler.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>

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

void UiModule::routeTouches() {
    for (const Input::Touch& t : Input::touches()) {
        auto it = std::find_if(touchPresses_.begin(), touchPresses_.end(), [&](const TouchPress& p) { return p.id == t.id; });
        if (t.began) {
            // An entry is made even when no handler is hit; a touch that begins while its id is
            // still listed reuses the old one.
            if (it == touchPresses_.end()) {
                touchPresses_.push_back({t.id, {}, t.position, t.position});
                it = touchPresses_.end() - 1;
            }
            Component* handler = handlerAt(t.position);
            it->handler.setObject(handler);
            it->pressPosition = it->lastPosition = t.position;
            if (handler) Ui::asHandler(handler)->onPointerDown({t.position, t.position, Vec2(0.f)});
        }
        if (it == touchPresses_.end()) continue;
        auto* handler = dynamic_cast<Component*>(it->handler.object());
        if (t.ended) {
            // Built before erase(), which invalidates `it`.
            const PointerEventData e{t.position, it->pressPosition, t.position - it->lastPosition};
            touchPresses_.erase(it);
            if (!handler) continue;
            Ui::asHandler(handler)->onPointerUp(e);
            if (handler->alive() && handlerAt(e.position) == handler) Ui::asHandler(handler)->onPointerClick(e);
        } else if (!t.began && handler && t.position != it->lastPosition) {
            Ui::asHandler(handler)->onDrag({t.position, it->pressPosition, t.position - it->lastPosition});
            it->lastPosition = t.position;
        }
    }
}

void UiModule::sampleInput() {
    routeTouches();
    const Vec2 p = Input::pointerPosition();
    const bool pressed = Input::pointerPressed();
    // A release reported together with a press ends the earlier press first (a quick second tap).
    if (pressActive_ && Input::pointerReleased()) release(p);
    if (pressed) press(p);
    Component* under = handlerAt(p);
    hovered_.setObject(under);
    if (!pressActive_) return;
    // The null test matters: with nothing under the pointer and no pressed handler, the two would
    // compare equal.
    overPressed_ = under && under == pressedHandler();
    // Catches a press and release within one sample, which the earlier release test passed over
    // because no press was active yet.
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
    // The press is cleared before the calls, so handlers already see it as over.
    pressActive_ = false;
    pressed_.reset();
    if (!handler) return;
    const PointerEventData e{p, pressPosition_, p - lastPosition_};
    Ui::asHandler(handler)->onPointerUp(e);
    // The raycast runs after onPointerUp(), so a control made inactive by that call gets no click.
    if (handler->alive() && handlerAt(p) == handler) Ui::asHandler(handler)->onPointerClick(e);
}

}  // namespace bs
