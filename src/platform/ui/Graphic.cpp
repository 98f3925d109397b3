#include "platform/ui/Graphic.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace bs {

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::rootCanvasOf(gameObject());
}

float Graphic::effectiveAlpha() const {
    return math::clamp01(color.a) * CanvasGroup::groupAlpha(gameObject());
}

bool Graphic::catchesPointerAt(Vec2 p) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->isActiveAndEnabled()) return false;
    if (!CanvasGroup::allowsRaycasts(gameObject())) return false;
    return rt->screenRect().contains(p);
}

}  // namespace bs
