#pragma once

#include <string>

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace bs {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A text label drawn inside its rectangle.
class Text : public Graphic {
public:
    Text() { color = {50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f}; }

    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string text;

    void fields(FieldVisitor& v) override;
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr EnumName list[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                        {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                        {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};
template <>
struct EnumNames<FontStyle> {
    static constexpr EnumName list[] = {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
};

}  // namespace bs
