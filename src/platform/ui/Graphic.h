#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {

class Canvas;
class RectTransform;

// The base of the visible canvas elements. A graphic draws over its RectTransform's rectangle; when
// `raycastTarget` is set it also catches the pointer there (while enabled, active and not below a
// canvas group that lets raycasts through), which is how buttons and blocking backdrops are hit.
class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour's alpha times the alpha of the canvas groups above.
    float effectiveAlpha() const;
    // Whether the pointer at a screen point would hit this graphic (ignoring what lies on top of it).
    bool catchesPointerAt(Vec2 screenPoint) const;
};

}  // namespace bs
