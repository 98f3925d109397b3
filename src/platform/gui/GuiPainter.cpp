/*
 * Breaks text into lines, measures it, and draws backgrounds, pictures and text into an ImGui draw
 * list. measure, contentSize, contentHeight and draw all go through lines, so a change to the
 * breaking rules moves both layout and drawing. pickState chooses colours and background first,
 * and draw then takes the chosen state together with the tints. Nothing is kept between calls
 * except the font pointer.
 */
#include "platform/gui/GuiPainter.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/gui/GuiLayoutTree.h"

namespace bs {

namespace {

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ImU32 packed(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Relies on the anchors being numbered row by row, three to a row: value 5 is column 2 of row 1.
int column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

// Slot 0 is the start, 1 the middle, 2 the end. With start 10, room 100 and used 40, slot 1 gives
// 40 and slot 2 gives 70. Content larger than the room makes free negative, so it overhangs before
// the start.
float aligned(float start, float room, float used, int slot) {
    if (slot == 0) return start;
    const float free = room - used;
    return start + (slot == 1 ? free * 0.5f : free);
}

// Rectangles that do not meet give a size of zero, not a negative one; draw tests for that to skip
// hidden content.
GuiRect intersect(const GuiRect& a, const GuiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

// The returned views point into text, so the caller must keep it alive while using them. Empty
// text still gives one empty line, and a trailing line break adds one: "a\n" makes two lines.
std::vector<GuiPainter::Line> GuiPainter::lines(std::string_view text, float fontSize,
                                                float wrapWidth) const {
    std::vector<Line> out;
    const float scale = fontSize / font_->FontSize;
    auto widthOf = [&](const char* b, const char* e) {
        return b == e ? 0.f : font_->CalcTextSizeA(fontSize, FLT_MAX, 0.f, b, e).x;
    };
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        const char* paraEnd = std::find(p, end, '\n');
        if (wrapWidth <= 0 || p == paraEnd) {
            out.push_back({std::string_view(p, static_cast<std::size_t>(paraEnd - p)), widthOf(p, paraEnd)});
        } else {
            const char* s = p;
            while (s < paraEnd) {
                const char* cut = font_->CalcWordWrapPositionA(scale, s, paraEnd, wrapWidth);
                // When not even one character fits, the cut may not move past s. Taking one whole
                // UTF-8 character, at least one byte, keeps the loop going forward and never
                // splits a character.
                if (cut <= s) {
                    unsigned int c = 0;
                    cut = s + std::max(1, ImTextCharFromUtf8(&c, s, paraEnd));
                }
                // Blanks at the cut count neither in the line's text nor in its width, and the
                // next line starts after them. Otherwise centred and right-aligned lines would sit
                // off by the width of a space.
                const char* lineEnd = cut;
                while (lineEnd > s && ImCharIsBlankA(lineEnd[-1])) --lineEnd;
                out.push_back(
                    {std::string_view(s, static_cast<std::size_t>(lineEnd - s)), widthOf(s, lineEnd)});
                s = cut;
                while (s < paraEnd && ImCharIsBlankA(*s)) ++s;
            }
        }
        if (paraEnd == end) break;
        p = paraEnd + 1;
    }
    return out;
}

Vec2 GuiPainter::measure(std::string_view text, float fontSize, float wrapWidth) const {
    float width = 0;
    const std::vector<Line> ls = lines(text, fontSize, wrapWidth);
    for (const Line& l : ls) width = std::max(width, l.width);
    return {width, lineHeight(fontSize) * static_cast<float>(ls.size())};
}

// A picture counts as a square with the font size as its side. At size 16, a 50 pixel text with
// padding 6 left and right is 62 wide, or 82 with a picture and its gap of 4. Empty text without a
// picture still takes one line of height.
Vec2 GuiPainter::contentSize(const GuiStyle& style, const GuiContent& content, float fontSize) const {
    const bool image = content.image != 0;
    const Vec2 text = content.text.empty() && image ? Vec2(0, 0) : measure(content.text, fontSize, 0);
    const float gap = image && !content.text.empty() ? GuiLayoutTree::kImageTextGap : 0;
    return {text.x + (image ? fontSize : 0) + gap + style.padding.horizontal(),
            std::max(text.y, image ? fontSize : 0.f) + style.padding.vertical()};
}

float GuiPainter::contentHeight(const GuiStyle& style, const GuiContent& content, float fontSize,
                                float width) const {
    const bool image = content.image != 0;
    const float gap = image && !content.text.empty() ? GuiLayoutTree::kImageTextGap : 0;
    // The floor of 1 matters because a wrap width of 0 or less turns wrapping off: a width too
    // small for the padding would then be measured as one long line.
    const float wrap =
        style.wordWrap ? std::max(1.f, width - style.padding.horizontal() - (image ? fontSize : 0) - gap) : 0;
    const float text = content.text.empty() && image ? 0 : measure(content.text, fontSize, wrap).y;
    return std::max(text, image ? fontSize : 0.f) + style.padding.vertical();
}

// Pressed wins over hovered, and hovered over normal. Only the background falls back when empty;
// the text colour stays that of the chosen state.
GuiStyleState GuiPainter::pickState(const GuiStyle& style, bool on, bool hovered, bool active) {
    const GuiStyleState& plain = active ? style.active : hovered ? style.hover : style.normal;
    const GuiStyleState& onState = active ? style.onActive : hovered ? style.onHover : style.onNormal;
    GuiStyleState s = on ? onState : plain;
    if (s.background.empty()) {
        if (on && !onState.background.empty())
            s.background = onState.background;
        else if (on && !style.onNormal.background.empty())
            s.background = style.onNormal.background;
        else if (!plain.background.empty())
            s.background = plain.background;
        else
            s.background = style.normal.background;
    }
    return s;
}

void GuiPainter::drawBackground(ImDrawList* list, const GuiRect& r, const GuiBackground& bg,
                                const Tint& tint) const {
    if (r.width <= 0 || r.height <= 0) return;
    const ImVec2 a(r.x, r.y), b(r.xMax(), r.yMax());
    // A texture wins over the flat colour, which is then ignored altogether, even as a tint.
    if (bg.texture != 0) {
        list->AddImage(reinterpret_cast<ImTextureID>(bg.texture), a, b, ImVec2(0, 0), ImVec2(1, 1),
                       packed(multiply(tint.background, tint.all)));
    } else if (bg.color.a > 0) {
        list->AddRectFilled(a, b, packed(multiply(multiply(bg.color, tint.background), tint.all)));
    }
}

void GuiPainter::draw(ImDrawList* list, const GuiRect& r, const GuiContent& content, const GuiStyle& style,
                      const GuiStyleState& state, float fontSize, const Tint& tint,
                      const GuiRect& clip) const {
    // Tested before the first clip rectangle is pushed, so this early return leaves the clip stack
    // balanced.
    const GuiRect visible = style.clipContent ? intersect(r, clip) : clip;
    if (visible.width <= 0 || visible.height <= 0) return;
    list->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.xMax(), clip.yMax()), false);
    drawBackground(list, r, state.background, tint);

    const GuiRect inner{r.x + style.padding.left, r.y + style.padding.top,
                        std::max(0.f, r.width - style.padding.horizontal()),
                        std::max(0.f, r.height - style.padding.vertical())};
    const bool hasImage = content.image != 0;
    const bool hasText = !content.text.empty();
    // Beside text the picture takes the full inner height; alone it is also limited by the inner
    // width so that it fits.
    const float side = hasImage ? std::min(inner.height, hasText ? inner.height : inner.width) : 0.f;
    const float gap = hasImage && hasText ? GuiLayoutTree::kImageTextGap : 0.f;
    const float textRoom = std::max(0.f, inner.width - side - gap);
    const std::vector<Line> ls =
        hasText ? lines(content.text, fontSize, style.wordWrap ? std::max(1.f, textRoom) : 0.f)
                : std::vector<Line>{};
    float textWidth = 0;
    for (const Line& l : ls) textWidth = std::max(textWidth, l.width);
    const float blockHeight = lineHeight(fontSize) * static_cast<float>(ls.size());
    const int col = column(style.alignment);
    const int rw = row(style.alignment);

    // The background above was clipped by the outer clip alone; picture and text are also held
    // inside the widget when the style clips its content.
    list->PushClipRect(ImVec2(visible.x, visible.y), ImVec2(visible.xMax(), visible.yMax()), false);
    float textLeft = inner.x;
    if (hasImage) {
        // Picture, gap and widest line are aligned as one block. With inner width 200, side 16,
        // gap 4 and text 60, a centred block starts 60 pixels in and its text 80 pixels in.
        const float blockX = std::floor(aligned(inner.x, inner.width, side + gap + textWidth, col));
        const float imageY = std::floor(aligned(inner.y, inner.height, side, rw));
        list->AddImage(reinterpret_cast<ImTextureID>(content.image), ImVec2(blockX, imageY),
                       ImVec2(blockX + side, imageY + side), ImVec2(0, 0), ImVec2(1, 1),
                       packed(multiply(tint.content, tint.all)));
        textLeft = blockX + side + gap;
    }
    if (hasText) {
        const ImU32 colour = packed(multiply(multiply(state.textColor, tint.content), tint.all));
        const ImVec4 fine(visible.x, visible.y, visible.xMax(), visible.yMax());
        float y = std::floor(aligned(inner.y, inner.height, blockHeight, rw));
        for (const Line& l : ls) {
            // Beside a picture the lines share one left edge; without it each line is aligned by
            // its own width.
            const float x = hasImage ? textLeft : std::floor(aligned(inner.x, inner.width, l.width, col));
            if (!l.text.empty())
                list->AddText(font_, fontSize, ImVec2(x, y), colour, l.text.data(),
                              l.text.data() + l.text.size(), 0.f, &fine);
            y += lineHeight(fontSize);
        }
    }
    list->PopClipRect();
    list->PopClipRect();
}

}  // namespace bs
