#pragma once

#include <string>

#include "platform/core/TextAnchor.h"

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace bs {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A text label drawn inside its rectangle. With Wrap, lines break at spaces to fit the width (a word
// wider than the rectangle stays whole); with Overflow a line runs past the edges. With best fit the
// size shrinks, down to `resizeTextMinSize`, until the text fits the rectangle, and never grows past
// `resizeTextMaxSize`. Sizes are in canvas units.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

    Text() { color = {50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f}; }

    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string text;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1.f;
    // A soft dark shadow under light letters, so they read over the sea (dark letters get none).
    bool shadow = true;

    void fields(FieldVisitor& v) override;
};

template <>
struct EnumNames<Text::HorizontalWrapMode> {
    static constexpr EnumName list[] = {{"Wrap", 0}, {"Overflow", 1}};
};

template <>
struct EnumNames<FontStyle> {
    static constexpr EnumName list[] = {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}};
};

}  // namespace bs
