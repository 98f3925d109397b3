#pragma once

#include "platform/core/Component.h"

namespace bs {

// Settings shared by an element and everything below it: an alpha multiplied into their colours, whether
// their controls react, and whether they catch the pointer at all (false lets touches through to what
// lies behind). Groups nest multiplicatively, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void fields(FieldVisitor& v) override;

    // The combined settings of the enabled groups on an object and its ancestors.
    static float groupAlpha(const GameObject& go);
    static bool allowsInteraction(const GameObject& go);
    static bool allowsRaycasts(const GameObject& go);
};

}  // namespace bs
