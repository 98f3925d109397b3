#pragma once

#include <string>

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace bs {

// A picture (a sprite by name; none draws a plain rectangle) tinted by `color`. A Filled image shows
// only the `fillAmount` share of itself, which is how bars are drawn.
class Image : public Graphic {
public:
    enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;
    int fillOrigin = 0;

    void fields(FieldVisitor& v) override;

    // Always within [0, 1].
    float fillAmount() const;
    void setFillAmount(float amount);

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
