/*
 * Lays out a canvas element by turning its anchors, pivot and sizes into a Frame, which maps the
 * element's own units to screen pixels. Each request climbs the ancestors through parentFrame and
 * frameOf until it meets a root canvas or runs out of parents, then frameIn applies one element's
 * layout at a time on the way back down. Nothing is cached, so the setters only rewrite
 * anchoredPosition and sizeDelta.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Fields.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace bs {
namespace {

Canvas* rootCanvasOn(const GameObject& go) {
    Canvas* c = go.getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

void RectTransform::fields(FieldVisitor& v) {
    v.field("anchorMin", anchorMin);
    v.field("anchorMax", anchorMax);
    v.field("anchoredPosition", anchoredPosition);
    v.field("sizeDelta", sizeDelta);
    v.field("pivot", pivot);
}

RectTransform::Frame RectTransform::screenFrame() {
    const Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return {UiRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y), Vec2(1.f), size * 0.5f};
}

RectTransform::Frame RectTransform::frameOf(const GameObject& go) {
    // A root canvas takes precedence over a RectTransform on the same object, so that object's
    // anchors and offsets have no effect. Its frame is centred on the screen: at 1920 by 1080
    // pixels the offset is (960, 540) whatever the scale factor.
    if (Canvas* c = rootCanvasOn(go)) {
        const float k = c->scaleFactor();
        const Vec2 size = c->size();
        const Frame screen = screenFrame();
        return {UiRect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y), Vec2(k), screen.offset};
    }
    if (const RectTransform* rt = go.getComponent<RectTransform>()) return rt->frame();
    const Transform* p = go.transform().parent();
    // An object with neither component is passed over, and its own position and scale do not enter
    // the layout.
    return p ? frameOf(p->gameObject()) : screenFrame();
}

RectTransform::Frame RectTransform::parentFrame() const {
    const Transform* p = transform().parent();
    return p ? frameOf(p->gameObject()) : screenFrame();
}

Vec2 RectTransform::anchorReference(const UiRect& parentRect) const {
    const Vec2 lo = parentRect.min() + parentRect.size() * anchorMin;
    const Vec2 hi = parentRect.min() + parentRect.size() * anchorMax;
    return lo + (hi - lo) * pivot;
}

RectTransform::Frame RectTransform::frameIn(const Frame& parent) const {
    // With a parent 400 wide, anchors 0.25 and 0.75 and a sizeDelta of 10, the width is 400 * 0.5
    // + 10 = 210.
    const Vec2 size = parent.local.size() * (anchorMax - anchorMin) + sizeDelta;
    const Vec2 pivotAt = anchorReference(parent.local) + anchoredPosition;
    const Vec2 s{transform().localScale().x, transform().localScale().y};
    Frame f;
    f.local = UiRect(-size.x * pivot.x, -size.y * pivot.y, size.x, size.y);
    f.scale = s * parent.scale;
    f.offset = pivotAt * parent.scale + parent.offset;
    return f;
}

RectTransform::Frame RectTransform::frame() const {
    if (rootCanvasOn(gameObject())) return frameOf(gameObject());
    return frameIn(parentFrame());
}

UiRect RectTransform::rect() const {
    return frame().local;
}

UiRect RectTransform::screenRect() const {
    const Frame f = frame();
    return UiRect::fromMinMax(f.toScreen(f.local.min()), f.toScreen(f.local.max()));
}

Vec2 RectTransform::screenPosition() const {
    return frame().offset;
}

void RectTransform::setScreenPosition(Vec2 screenPoint) {
    if (rootCanvasOn(gameObject())) return;
    const Frame p = parentFrame();
    // The conversion back to parent units divides by the scale, so a parent flattened to zero on
    // either axis leaves the element where it is.
    if (p.scale.x == 0.f || p.scale.y == 0.f) return;
    setLocalPivotPosition((screenPoint - p.offset) / p.scale);
}

Vec2 RectTransform::localPivotPosition() const {
    return anchorReference(parentFrame().local) + anchoredPosition;
}

void RectTransform::setLocalPivotPosition(Vec2 p) {
    anchoredPosition = p - anchorReference(parentFrame().local);
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 change = v - offsetMin();
    sizeDelta -= change;
    // Shifting the pivot by the rest of the change keeps the upper right corner fixed. With size
    // 100, pivot 0.5 and position 0, moving the lower left offset from -50 to -30 gives size 80
    // and position 10, and the other edge stays at 50.
    anchoredPosition += change * (Vec2(1.f) - pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (Vec2(1.f) - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 change = v - offsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

Canvas* RectTransform::canvas() const {
    return Canvas::rootCanvasOf(gameObject());
}

}  // namespace bs
