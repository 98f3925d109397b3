#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/gui/GuiContent.h"
#include "platform/gui/GuiSkin.h"
#include "platform/gui/GuiWidgetRecord.h"

namespace bs {

class GuiState;

// Owns one immediate-mode GUI (a Dear ImGui context with its font atlas) and frames the passes in which
// GUI and GUILayout calls draw. Needs no window: a renderer, when there is one, draws drawData().
//
// Input: the pointer state set before a pass is what that pass hit-tests. A button reports its click in
// the pass in which the pointer is released over it, and only if the press also began over it. A widget
// can be pressed from the second pass that draws it on (hovering needs one pass of history), and the
// automatic layout settles in the pass after a change, since each pass is placed as the last one solved.
class GuiContext {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Options {
        // Latin and Cyrillic glyphs are baked from this file; a missing or unreadable file falls back to
        // the built-in ImGui font (Latin only).
        std::string fontPath = kDefaultFontPath;
        // Glyphs are baked once at this size and scaled to each style's font size.
        float fontPixelSize = 32;
    };
    struct FontAtlas {
        const unsigned char* rgba = nullptr;  // width * height RGBA pixels, first row at the top
        int width = 0, height = 0;
    };

    GuiContext();
    explicit GuiContext(const Options& options);
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    // The context whose pass is open, or null.
    static GuiContext* current();

    // Pointer in screen pixels (origin top left) and whether its button is held.
    void setPointer(Vec2 position, bool down);
    // No pointer over the screen (nothing hovers).
    void clearPointer();
    // Wheel movement for the next pass, in lines; positive scrolls towards the start.
    void addScroll(float lines);

    // GUI and GUILayout calls draw between these. A pass left with open groups, areas or scroll views
    // is closed here, with an error in the log.
    void beginPass(int screenWidth, int screenHeight, float deltaTime);
    void endPass();
    bool inPass() const;

    // Optional frame around one component's onGui(): a fresh top-level layout (keyed by `key`, so each
    // component keeps its own), colours reset to white, and anything it leaves open closed.
    void beginComponent(std::uint64_t key);
    void endComponent();

    // Every widget and layout group drawn in the last finished pass, in call order.
    const std::vector<GuiWidgetRecord>& lastPassWidgets() const;
    // The first widget of the last pass with this text (and kind), or null.
    const GuiWidgetRecord* findWidget(std::string_view text) const;
    const GuiWidgetRecord* findWidget(GuiWidgetKind kind, std::string_view text) const;

    // Whether the last pass had the pointer over a widget or a GUI window (the game should ignore it).
    bool wantsPointer() const;
    // The ImDrawData* of the last finished pass (valid until the next beginPass), or null before one.
    void* drawData() const;

    FontAtlas fontAtlas() const;
    // The renderer's texture holding fontAtlas(), passed through in the draw data.
    void setFontTextureId(GuiTextureId id);
    bool fontLoaded() const;
    bool hasGlyph(char32_t codePoint) const;
    // Size of a text at a font size in pixels (0: the skin's), wrapped at wrapWidth when > 0.
    Vec2 textSize(std::string_view text, int fontSize, float wrapWidth = 0) const;

    // The skin used when a call names no style.
    GuiSkin& skin();
    Vec2 screenSize() const;

    GuiState& state() { return *state_; }

private:
    std::unique_ptr<GuiState> state_;
};

}  // namespace bs
