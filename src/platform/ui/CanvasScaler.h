#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {

// How a canvas maps its units to screen pixels. ScaleWithScreenSize keeps a layout made for
// `referenceResolution`: the scale is the geometric blend of the width ratio and the height ratio,
// weighted by `matchWidthOrHeight` (0: match the width, 1: match the height).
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
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr EnumName list[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};

}  // namespace bs
