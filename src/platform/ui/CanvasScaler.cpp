/*
 * Turns a screen size into pixels per canvas unit, either from its ratios to a reference
 * resolution or from a fixed factor times one pixel scale that all scalers share.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace bs {
namespace {

float gDevicePixelScale = 1.f;

}  // namespace

void CanvasScaler::setDevicePixelScale(float scale) {
    gDevicePixelScale = std::isfinite(scale) ? math::clamp(scale, 1.f, 8.f) : 1.f;
}

float CanvasScaler::devicePixelScale() {
    return gDevicePixelScale;
}

void CanvasScaler::fields(FieldVisitor& v) {
    v.field("uiScaleMode", uiScaleMode);
    v.field("scaleFactor", scaleFactor);
    v.field("referenceResolution", referenceResolution);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::scaleFactorFor(Vec2 screen) const {
    float k = 1.f;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        // A reference without area cannot be matched; keep one pixel per unit rather than divide by zero.
        if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
        // Blending logarithms lets opposite ratios cancel: at a match of 0.5, double the width and
        // half the height give 1 and -1, so k is exp2(0) = 1.
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        k = std::exp2(math::lerp(logWidth, logHeight, matchWidthOrHeight));
    } else {
        k = scaleFactor * gDevicePixelScale;
    }
    // A screen side of 0 or a bad factor can make k zero, infinite or NaN; 1 keeps Canvas::size,
    // which divides by the result, finite.
    return std::isfinite(k) && k > 0.f ? k : 1.f;
}

}  // namespace bs
