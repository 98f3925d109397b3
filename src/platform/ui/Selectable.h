#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

namespace bs {

class RectTransform;

// The base of the controls: they react to the pointer only while active, enabled, `interactable` and not
// below a canvas group that forbids interaction.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;

    bool isInteractable() const;
    RectTransform* rectTransform() const;
};

}  // namespace bs
