#pragma once

#include "platform/core/Event.h"
#include "platform/ui/PersistentCalls.h"
#include "platform/ui/Selectable.h"

namespace bs {

// A push button: a click (press and release over it) raises `onClick` after the calls bound in content.
// The button is hit through a raycast-target graphic on its object or below it (its Image, its label).
class Button : public Selectable {
public:
    Event<> onClick;
    // Bound in content: fields "onClickTargets", "onClickMethods", "onClickArguments".
    PersistentCalls onClickCalls;

    void fields(FieldVisitor& v) override;
    bool onPointerClick(const PointerEventData& e) override;
};

}  // namespace bs
