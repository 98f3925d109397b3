#pragma once

#include <string_view>
#include <vector>

#include "platform/gui/GuiContent.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"

struct ImDrawList;
struct ImFont;

namespace bs {

// Lays out and draws styled widget content with one font: backgrounds, pictures and aligned, optionally
// wrapped lines of UTF-8 text. Measuring and drawing share one line breaker, so the automatic layout
// reserves exactly the room the text takes when drawn.
class GuiPainter {
public:
    struct Tint {
        Color all{1, 1, 1, 1};
        Color content{1, 1, 1, 1};
        Color background{1, 1, 1, 1};
    };
    struct Line {
        std::string_view text;
        float width = 0;
    };

    explicit GuiPainter(ImFont* font) : font_(font) {}

    // Lines of `text` at `fontSize`: split at line breaks and, when wrapWidth > 0, wrapped at word ends.
    std::vector<Line> lines(std::string_view text, float fontSize, float wrapWidth) const;
    Vec2 measure(std::string_view text, float fontSize, float wrapWidth) const;
    float lineHeight(float fontSize) const { return fontSize; }
    // Room a content takes in a style (text, picture and padding), and its height when wrapped to `width`.
    Vec2 contentSize(const GuiStyle& style, const GuiContent& content, float fontSize) const;
    float contentHeight(const GuiStyle& style, const GuiContent& content, float fontSize, float width) const;

    // The state a widget shows; empty backgrounds fall back to the plain state, then to normal.
    static GuiStyleState pickState(const GuiStyle& style, bool on, bool hovered, bool active);

    void draw(ImDrawList* list, const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
              const GuiStyleState& state, float fontSize, const Tint& tint, const GuiRect& clip) const;

    // A texture (tinted by the background and overall tints) or a flat colour.
    void drawBackground(ImDrawList* list, const GuiRect& rect, const GuiBackground& background,
                        const Tint& tint) const;

private:
    ImFont* font_;
};

}  // namespace bs
