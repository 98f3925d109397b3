/*
 * Breaks a text into lines and measures them through a callback, so it needs no font of its own.
 * Each paragraph is filled greedily word by word, and the lines are stored as byte offsets into
 * the caller's text, not as copies.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace bs {

TextLayout TextLayout::lay(const std::string& text, float wrapWidth, float size, float spacing,
                           const Measure& measure) {
    TextLayout out;
    const char* s = text.data();
    auto emit = [&](std::size_t b, std::size_t e) {
        while (e > b && s[e - 1] == ' ') --e;
        Line line{b, e, e > b ? measure(s + b, s + e) : 0.f, 0.f};
        line.top = static_cast<float>(out.lines.size()) * size * spacing;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
    };
    std::size_t pos = 0;
    const std::size_t n = text.size();
    for (;;) {
        std::size_t paragraphEnd = text.find('\n', pos);
        if (paragraphEnd == std::string::npos) paragraphEnd = n;
        if (wrapWidth < 0.f || pos == paragraphEnd) {
            emit(pos, paragraphEnd);
        } else {
            std::size_t start = pos;
            while (start < paragraphEnd) {
                std::size_t best = start, i = start;
                bool any = false;
                while (i < paragraphEnd) {
                    std::size_t k = i;
                    while (k < paragraphEnd && s[k] == ' ') ++k;
                    while (k < paragraphEnd && s[k] != ' ') ++k;
                    std::size_t trimmed = k;
                    while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
                    // The first word is taken without measuring, so each line makes progress even
                    // if that word is too wide. At one unit per letter and a width of 5, "aa bbb
                    // cc" becomes three lines.
                    if (any && measure(s + start, s + trimmed) > wrapWidth) break;
                    best = i = k;
                    any = true;
                }
                emit(start, best);
                start = best;
                while (start < paragraphEnd && s[start] == ' ') ++start;
            }
        }
        // A text ending in a line break goes round once more and gets an empty last line; an empty
        // text gets one line.
        if (paragraphEnd >= n) break;
        pos = paragraphEnd + 1;
    }
    // Three lines of size 10 at spacing 1.5 are 2 * 15 + 10 = 40 high.
    out.height = out.lines.empty() ? 0.f : static_cast<float>(out.lines.size() - 1) * size * spacing + size;
    return out;
}

}  // namespace bs
