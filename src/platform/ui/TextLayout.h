#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bs {

// Lines of a label: the text is cut at its line breaks and, with a wrap width, at spaces so that each
// line fits (a single word wider than the width stays whole on its own line). Spaces at a wrap are
// dropped. Lines are `size × spacing` apart; `top` is a line's distance below the first line's top.
struct TextLayout {
    struct Line {
        std::size_t begin = 0, end = 0;
        float width = 0.f;
        float top = 0.f;
    };
    // Width of the bytes [begin, end) of a text at the layout's size.
    using Measure = std::function<float(const char* begin, const char* end)>;

    std::vector<Line> lines;
    float width = 0.f;   // the widest line
    float height = 0.f;  // from the first line's top to the last line's bottom

    // A negative wrap width never wraps.
    static TextLayout lay(const std::string& text, float wrapWidth, float size, float spacing, const Measure& measure);
    bool fits(Vec2 box) const { return width <= box.x + 0.5f && height <= box.y + 0.5f; }
};

}  // namespace bs
