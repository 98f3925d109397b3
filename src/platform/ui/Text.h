#pragma once

#include <string>

#include "platform/core/TextAnchor.h"

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace bs {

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
struct EnumNames<FontStyle> {
    static constexpr EnumName list[] = {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
};

}  // namespace bs
