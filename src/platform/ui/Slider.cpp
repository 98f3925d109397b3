/*
 * Keeps a number within a range and moves a fill and a handle to match it. Pointer input becomes a
 * share of the track, then a value through setNormalizedValue and setValue; these and the silent
 * setter all end in set, which clamps, stores, redraws and only then notifies.
 */
#include "platform/ui/Slider.h"

#include <charconv>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bs {
namespace {

std::string valueText(float v) {
    char buf[32];
    // to_chars writes no terminating zero, so the end of the text is taken from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void Slider::fields(FieldVisitor& v) {
    selectableFields(v);
    v.field("fillRect", fillRect);
    v.field("handleRect", handleRect);
    v.field("direction", direction);
    v.field("minValue", minValue);
    v.field("maxValue", maxValue);
    v.field("wholeNumbers", wholeNumbers);
    v.field("value", value_);
    onValueChangedCalls.fields(v, "onValueChangedTargets", "onValueChangedMethods",
                               "onValueChangedArguments");
}

// Content can load any number into value_, so it is brought into range here and the visuals are
// placed, without telling listeners.
void Slider::onEnable() {
    set(value_, false);
}

float Slider::clampValue(float v) const {
    // Ordering the bounds lets minValue be the larger one; a NaN or infinite value falls back to
    // the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = math::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    // The bounds are public and may have changed since the value was stored, so it is clamped
    // again on reading.
    return clampValue(value_);
}
void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    // Equal ends would make the share a division by zero.
    if (math::approximately(minValue, maxValue)) return 0.f;
    return math::inverseLerp(minValue, maxValue, value());
}

void Slider::setNormalizedValue(float n) {
    setValue(math::lerpUnclamped(minValue, maxValue, math::clamp01(n)));
}

void Slider::set(float v, bool notify) {
    const float next = clampValue(v);
    const bool changed = next != value_;
    value_ = next;
    // The visuals are refreshed even for an unchanged value, since the bounds or the direction may
    // differ. Storing the value before the callbacks means that a listener reads the new one.
    updateVisuals();
    if (!changed || !notify) return;
    onValueChangedCalls.invoke(valueText(next), *this);
    onValueChanged.raise(next);
}

void Slider::updateVisuals() {
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float share = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->getComponent<Image>();
        // Both anchors are reset to the full parent first, so no edge from an earlier share or
        // direction remains. At a share of 0.25 a reversed fill then spans 0.75 to 1.
        fill->anchorMin = Vec2(0.f);
        fill->anchorMax = Vec2(1.f);
        if (image && image->imageType == Image::ImageType::Filled) {
            image->setFillAmount(share);
        } else if (reverse) {
            fill->anchorMin[axis] = 1.f - share;
        } else {
            fill->anchorMax[axis] = share;
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = Vec2(0.f);
        handle->anchorMax = Vec2(1.f);
        handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1.f - share : share;
    }
}

void Slider::setFromPointer(Vec2 p) {
    if (!isInteractable()) return;
    // The handle and the fill move inside their parents; without them the slider's own rectangle is the
    // track.
    const RectTransform* track = rectTransform();
    // The handle's parent is preferred over the fill's; if the chosen parent has no RectTransform,
    // the pointer is ignored.
    if (const RectTransform* h = handleRect.get(); h && h->transform().parent())
        track = h->transform().parent()->gameObject().getComponent<RectTransform>();
    else if (const RectTransform* f = fillRect.get(); f && f->transform().parent())
        track = f->transform().parent()->gameObject().getComponent<RectTransform>();
    if (!track) return;
    const UiRect r = track->screenRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0.f) return;
    // On a track starting at x = 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    float share = vertical ? (p.y - r.y) / length : (p.x - r.x) / length;
    share = math::clamp01(share);
    setNormalizedValue(reverse ? 1.f - share : share);
}

void Slider::onPointerDown(const PointerEventData& e) {
    setFromPointer(e.position);
}
void Slider::onDrag(const PointerEventData& e) {
    setFromPointer(e.position);
}

}  // namespace bs
