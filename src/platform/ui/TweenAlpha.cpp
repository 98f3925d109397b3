/*
 * Moves the alpha of a CanvasGroup, or of a Graphic when the object has no group, along the factor
 * the base tween supplies.
 */
#include "platform/ui/TweenAlpha.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace bs {

void TweenAlpha::fields(FieldVisitor& v) {
    UITweener::fields(v);
    v.field("from", from);
    v.field("to", to);
}

float TweenAlpha::value() const {
    if (const CanvasGroup* g = getComponent<CanvasGroup>()) return g->alpha;
    if (const Graphic* g = getComponent<Graphic>()) return g->color.a;
    return 1.f;
}

void TweenAlpha::setValue(float a) {
    if (CanvasGroup* g = getComponent<CanvasGroup>())
        g->alpha = a;
    else if (Graphic* gr = getComponent<Graphic>())
        gr->color.a = a;
}

void TweenAlpha::onUpdate(float factor, bool) {
    setValue(math::lerp(from, to, factor));
}

// `from` is read before the end is applied, so it holds the alpha at the call. With duration 0 the
// end is sampled here and onFinished isn't raised, since the tween is disabled before any
// update().
TweenAlpha& TweenAlpha::begin(GameObject& go, float duration, float alpha) {
    TweenAlpha& t = UITweener::begin<TweenAlpha>(go, duration);
    t.from = t.value();
    t.to = alpha;
    if (duration <= 0.f) {
        t.sample(1.f, true);
        t.setEnabled(false);
    }
    return t;
}

}  // namespace bs
