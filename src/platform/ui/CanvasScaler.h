#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {

// How a canvas maps its units to screen pixels. ScaleWithScreenSize keeps a layout made for
// `referenceResolution`: the scale is the geometric blend of the width ratio and the height ratio,
// weighted by `matchWidthOrHeight` (0: match the width, 1: match the height). ConstantPixelSize keeps
// `scaleFactor` pixels per unit on an ordinary screen and times the device's pixel scale on a HiDPI
// one, so such a layout keeps its size on the desk rather than halving.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;
    Vec2 referenceResolution{800.f, 600.f};
    float matchWidthOrHeight = 0.f;

    void fields(FieldVisitor& v) override;

    // Pixels per canvas unit on a screen of the given size; always positive.
    float scaleFactorFor(Vec2 screenSize) const;

    // Drawable pixels per window unit of the display (the window sets it); kept within [1, 8].
    static void setDevicePixelScale(float scale);
    static float devicePixelScale();
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr EnumName list[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};

}  // namespace bs
