#pragma once

#include "platform/core/math.h"

namespace bs {

// One pointer event: where the pointer is, where the press began, and how far it moved since the last
// event (screen pixels, bottom left origin).
struct PointerEventData {
    Vec2 position{0.f};
    Vec2 pressPosition{0.f};
    Vec2 delta{0.f};
};

// Implemented by components that take the pointer (buttons, sliders, toggles, the on-screen stick). The
// press goes to the first enabled handler on the hit graphic's object or its ancestors; that handler then
// gets the drags and the release, and the click when the release is over it again.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    // True when the click did something (a button that is not interactable ignores it).
    virtual bool onPointerClick(const PointerEventData&) { return false; }
};

}  // namespace bs
