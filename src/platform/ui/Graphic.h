#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {

class Canvas;
class Material;
class RectTransform;

// The base of the visible canvas elements. A graphic draws over its RectTransform's rectangle; when
// `raycastTarget` is set it also catches the pointer there (while enabled, active and not below a
// canvas group that lets raycasts through), which is how buttons and blocking backdrops are hit.
//
// A graphic may have a material of its own (made on first use of material()); its colour multiplies
// the graphic's colour, so an effect can fade the material without touching the authored colour.
class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    Material& material();
    bool hasMaterial() const { return material_ != nullptr; }
    // The colour drawn: `color` times the material's colour times the state tint of the control that
    // drives this graphic; alpha times the canvas groups above as well. Every channel within [0, 1].
    Color drawColor() const;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour's alpha times the alpha of the canvas groups above.
    float effectiveAlpha() const;
    // Whether the pointer at a screen point would hit this graphic (ignoring what lies on top of it).
    bool catchesPointerAt(Vec2 screenPoint) const;

private:
    std::shared_ptr<Material> material_;
};

}  // namespace bs
