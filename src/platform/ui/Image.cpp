/*
 * Lists a picture's fields, keeps its fill share finite and within range, and fits its rectangle
 * to its sprite.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace bs {

void Image::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("raycastTarget", raycastTarget);
    v.field("sprite", sprite);
    v.field("imageType", imageType);
    v.field("fillMethod", fillMethod);
    // The visitor gets the member itself, so a value it writes bypasses setFillAmount;
    // fillAmount() therefore clamps on reading as well.
    v.field("fillAmount", fillAmount_);
    v.field("fillClockwise", fillClockwise);
    v.field("fillOrigin", fillOrigin);
    v.field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v.field("preserveAspect", preserveAspect);
}

float Image::fillAmount() const {
    return std::isfinite(fillAmount_) ? math::clamp01(fillAmount_) : 0.f;
}

void Image::setNativeSize() {
    RectTransform* rt = getComponent<RectTransform>();
    const auto s = SpriteLibrary::find(sprite);
    if (!rt || !s) return;
    // sizeDelta adds to the span between the anchors, so they are collapsed to make it the full
    // size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->size();
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? math::clamp01(amount) : 0.f;
}

}  // namespace bs
