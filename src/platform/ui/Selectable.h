#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"
#include "platform/ui/PointerHandler.h"

namespace bs {

class Graphic;
class RectTransform;

// The base of the controls: they react to the pointer only while active, enabled, `interactable` and not
// below a canvas group that forbids interaction.
//
// A control shows its state on its `targetGraphic` (the first Graphic on its own object when unset):
// ColorTint multiplies the graphic's colour by the state's colour, SpriteSwap draws the state's sprite
// instead of the Image's own (the normal look keeps the Image's sprite; an empty state sprite does too).
// The state is Disabled when the control does not react, Pressed while the pointer that pressed it is
// held over it, Highlighted while the pointer hovers over it, else Normal.
class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string disabledSprite;

    bool isInteractable() const;
    RectTransform* rectTransform() const;
    Graphic* target() const;

    State currentState() const;
    // The tint the current state puts on the target graphic (white without ColorTint).
    Color stateColor() const;
    // The sprite the current state draws instead of the target's own, or empty.
    const std::string& stateSprite() const;

    // The enabled control that shows its state on a graphic, or null.
    static Selectable* drivingGraphic(const Graphic& g);

protected:
    // The fields every control lists first: "interactable", "transition", "targetGraphic", the four
    // colours, "colorMultiplier" and the three state sprites.
    void selectableFields(FieldVisitor& v);
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr EnumName list[] = {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}};
};

}  // namespace bs
