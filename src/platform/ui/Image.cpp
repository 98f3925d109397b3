#include "platform/ui/Image.h"

#include <cmath>

namespace bs {

void Image::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("raycastTarget", raycastTarget);
    v.field("sprite", sprite);
    v.field("imageType", imageType);
    v.field("fillMethod", fillMethod);
    v.field("fillAmount", fillAmount_);
    v.field("fillClockwise", fillClockwise);
    v.field("fillOrigin", fillOrigin);
}

float Image::fillAmount() const {
    return std::isfinite(fillAmount_) ? math::clamp01(fillAmount_) : 0.f;
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isfinite(amount) ? math::clamp01(amount) : 0.f;
}

}  // namespace bs
