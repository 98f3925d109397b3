/*
 * Works out how a canvas element looks and whether it can be hit, from its own fields together
 * with its material, the control driving it and the canvas groups above.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/render/Material.h"
#include "platform/ui/Selectable.h"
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

namespace {

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

Material& Graphic::material() {
    if (!material_) material_ = std::make_shared<Material>();
    return *material_;
}

Color Graphic::drawColor() const {
    Color c = color;
    // Reads material_ directly, since material() would create one merely for drawing.
    if (material_) c = times(c, material_->color);
    if (const Selectable* s = Selectable::drivingGraphic(*this)) c = times(c, s->stateColor());
    // Clamping follows the products, so a tint above 1 can brighten a dark colour: 0.5 times 1.6
    // gives 0.8. NaN and infinity become 0.
    auto unit = [](float v) { return std::isfinite(v) ? math::clamp01(v) : 0.f; };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a) * CanvasGroup::groupAlpha(gameObject())};
}

// Unlike drawColor, this leaves out the material and the state tint.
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
