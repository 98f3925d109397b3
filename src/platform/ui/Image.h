#pragma once

#include <string>

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace bs {

// A picture (a sprite of SpriteLibrary by name; none draws a plain rectangle) tinted by `color`. A
// Sliced image keeps its sprite's corners at their size (border pixels divided by
// `pixelsPerUnitMultiplier`, in canvas units) and stretches the rest. A Filled image shows only the
// `fillAmount` share of itself, which is how bars are drawn. With `preserveAspect` a Simple or Filled
// picture keeps its sprite's proportions, centred in the rectangle.
class Image : public Graphic {
public:
    enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1.f;
    bool preserveAspect = false;

    void fields(FieldVisitor& v) override;

    // Always within [0, 1].
    float fillAmount() const;
    void setFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixels (nothing without a sprite file).
    void setNativeSize();

private:
    float fillAmount_ = 1.f;
};

template <>
struct EnumNames<Image::ImageType> {
    static constexpr EnumName list[] = {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr EnumName list[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
};

}  // namespace bs
