/*
 * Scales a canvas by the stored interface scale, limited by the room the screen offers. awake()
 * captures the scaler's authored values, and apply() always works from those. It runs on enable,
 * when the settings change and, through update(), when the screen size differs from the one last
 * applied.
 */
#include "screens/UiScaleSetting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "screens/ExtraSettings.h"

void UiScaleSetting::fields(bs::FieldVisitor& v) {
    v.field("minimumCanvasSize", minimumCanvasSize);
}

void UiScaleSetting::awake() {
    if (const bs::CanvasScaler* s = getComponent<bs::CanvasScaler>()) {
        referenceResolution_ = s->referenceResolution;
        scaleFactor_ = s->scaleFactor;
        captured_ = true;
    }
}

void UiScaleSetting::onEnable() {
    ExtraSettings::changed.subscribe(this, &UiScaleSetting::apply);
    apply();
}

void UiScaleSetting::onDisable() {
    ExtraSettings::changed.unsubscribe(this, &UiScaleSetting::apply);
}

namespace {

bs::Vec2 screenSize() {
    return bs::Vec2(static_cast<float>(bs::Screen::width()), static_cast<float>(bs::Screen::height()));
}

}  // namespace

float UiScaleSetting::effectiveScale(float k, bs::Vec2 units, bs::Vec2 minimum) {
    // Scales of 1 or less pass unchanged. For k 1.5, units 1000 x 600 and a minimum of 800 x 500,
    // the ratios are 1.25 and 1.2, so the result is 1.2. A minimum of 0 leaves its axis unlimited.
    if (!(k > 1.f)) return k;
    float fit = k;
    if (minimum.x > 0.f) fit = std::min(fit, units.x / minimum.x);
    if (minimum.y > 0.f) fit = std::min(fit, units.y / minimum.y);
    return std::isfinite(fit) ? std::clamp(fit, 1.f, k) : 1.f;
}

void UiScaleSetting::update() {
    if (screenSize() != appliedFor_) apply();
}

void UiScaleSetting::apply() {
    bs::CanvasScaler* s = getComponent<bs::CanvasScaler>();
    if (!s || !captured_) return;
    appliedFor_ = screenSize();
    // Restored before measuring, so the units are those at 100 % and repeated calls do not
    // compound the scale.
    s->referenceResolution = referenceResolution_;
    s->scaleFactor = scaleFactor_;
    const bs::Vec2 standardUnits = appliedFor_ / s->scaleFactorFor(appliedFor_);
    const float k = effectiveScale(ExtraSettings::uiScale(), standardUnits, minimumCanvasSize);
    // At k 1.25 a reference width of 1000 becomes 800, while a scale factor of 1 becomes 1.25.
    s->referenceResolution = referenceResolution_ / k;
    s->scaleFactor = scaleFactor_ * k;
}
