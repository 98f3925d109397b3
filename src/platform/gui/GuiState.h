#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gui/GuiContext.h"
#include "platform/gui/GuiFont.h"
#include "platform/gui/GuiFrame.h"
#include "platform/gui/GuiLayoutOption.h"
#include "platform/gui/GuiLayoutRoots.h"
#include "platform/gui/GuiLayoutTree.h"
#include "platform/gui/GuiPainter.h"

struct ImGuiContext;
struct ImGuiWindow;

namespace bs {

// What one GuiContext keeps: the ImGui context and font, the colours and skin of the GUI calls, the
// stack of open windows, areas, groups and scroll views, and the layout trees of this pass and the last.
// Rectangles passed in and out are in the current space (the screen, a window, an area or the content of
// a scroll view); records are in screen pixels.
class GuiState {
public:
    GuiState(const GuiContext::Options& options);
    ~GuiState();
    GuiState(const GuiState&) = delete;
    GuiState& operator=(const GuiState&) = delete;

    // The state whose pass is open; null (and one error in the log per kind of call) outside a pass.
    static GuiState* current() { return current_; }
    static GuiState* forCall(const char* call);

    void beginPass(int screenWidth, int screenHeight, float deltaTime);
    void endPass();
    bool inPass() const { return inPass_; }
    void beginComponent(std::uint64_t key);
    void endComponent();

    void setPointer(Vec2 position, bool down);
    void addScroll(float lines) { wheel_ += lines; }

    void box(GuiWidgetKind kind, const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    bool button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    bool toggle(const GuiRect& rect, bool value, const GuiContent& content, const GuiStyle& style);
    GuiRect window(int id, const GuiRect& rect, const std::function<void(int)>& draw, const GuiContent& title,
                   const GuiStyle& style);
    void dragWindow(const GuiRect* area);

    // Automatic layout: each call returns the place of the new entry in the current space.
    GuiRect layoutItem(const GuiContent& content, const GuiStyle& style,
                       std::span<const GuiLayoutOption> options);
    void layoutSpace(float pixels, bool flexible);
    void beginGroup(bool horizontal, const GuiStyle* style, std::span<const GuiLayoutOption> options);
    void endGroup(bool horizontal);
    Vec2 beginScrollView(Vec2 position, const GuiStyle& style, std::span<const GuiLayoutOption> options);
    void endScrollView();
    void beginArea(const GuiRect& rect, const GuiContent* content, const GuiStyle* style);
    void endArea();
    GuiRect lastRect() const { return lastRect_; }

    float fontSizeOf(const GuiStyle& style) const;
    Vec2 measure(std::string_view text, float fontSize, float wrapWidth) const;
    Vec2 calcSize(const GuiStyle& style, const GuiContent& content) const;
    float calcHeight(const GuiStyle& style, const GuiContent& content, float width) const;
    Vec2 screenSize() const { return screenSize_; }

    const std::vector<GuiWidgetRecord>& lastRecords() const { return lastRecords_; }
    bool wantsPointer() const { return wantsPointer_; }
    void* drawData() const { return drawData_; }
    GuiContext::FontAtlas fontAtlas() const;
    void setFontTextureId(GuiTextureId id);
    bool fontLoaded() const { return font_->fromFile(); }
    bool hasGlyph(char32_t codePoint) const { return font_->hasGlyph(codePoint); }

    GuiSkin skin;
    Color color{1, 1, 1, 1};
    Color contentColor{1, 1, 1, 1};
    Color backgroundColor{1, 1, 1, 1};
    std::string tooltip;

private:
    static GuiState* current_;

    void makeCurrent() const;
    int openRoot(const std::string& key, float width, float height, const GuiOffset& padding);
    GuiFrame& layoutFrame();
    GuiLayoutRoots::Placed place(GuiFrame& frame, int node, GuiLayoutTree::Kind kind, bool advanceNow);
    void advance(GuiFrame& frame, const GuiRect& placed);
    void popFrame();
    void closeFrames(std::size_t depth, const char* where);
    Vec2 spaceOrigin() const { return frames_.empty() ? Vec2(0, 0) : frames_.back().origin; }
    int windowId() const;
    GuiPainter::Tint tint() const { return {color, contentColor, backgroundColor}; }
    bool interact(GuiWidgetKind kind, const GuiRect& screen, const GuiContent& content, bool* hovered,
                  bool* held, bool* visible);
    void paint(const GuiRect& screen, const GuiContent& content, const GuiStyle& style,
               const GuiStyleState& state);
    bool pressable(GuiWidgetKind kind, const GuiRect& rect, const GuiContent& content, const GuiStyle& style,
                   bool on);
    void record(GuiWidgetKind kind, const std::string& text, const GuiRect& screen, bool visible, bool value);
    void dragArea(GuiFrame& window, const GuiRect& local);
    bool currentWindowClips(const GuiRect& screen) const;

    ImGuiContext* imgui_ = nullptr;
    std::unique_ptr<GuiFont> font_;
    std::unique_ptr<GuiPainter> painter_;
    GuiLayoutTree::Measure measure_;

    bool inPass_ = false;
    Vec2 screenSize_{0, 0};
    Vec2 pointer_;
    bool pointerDown_ = false;
    float wheel_ = 0;
    ImGuiWindow* screenWindow_ = nullptr;

    std::vector<GuiFrame> frames_;
    GuiLayoutRoots layouts_;
    std::unordered_map<unsigned, int> idUses_;
    std::unordered_map<unsigned, Vec2> scrollShown_, scrollLastShown_;
    std::unordered_set<int> windowIds_;
    std::vector<GuiWidgetRecord> records_, lastRecords_;
    std::string componentKey_;
    std::size_t componentDepth_ = 0;
    bool inComponent_ = false;
    GuiRect lastRect_;
    bool wantsPointer_ = false;
    void* drawData_ = nullptr;
};

}  // namespace bs
