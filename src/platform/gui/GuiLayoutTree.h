#pragma once

#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/gui/GuiLayoutOption.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"

namespace bs {

// The automatic layout of one root (the screen, a window's content or an area). A pass records the
// tree as its GUILayout calls come; at the end of the pass it is solved, and the next pass reads the
// rectangles back, so every widget knows its place when it is called (and is hit-tested where it was
// shown). Node 0 is the root, a vertical group of fixed size; children always follow their parent.
class GuiLayoutTree {
public:
    enum class Kind { Vertical, Horizontal, ScrollView, Item, Space, FlexibleSpace };
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    static constexpr float kImageTextGap = 4;

    // Requested size along one axis: never below min, grows towards pref when there is room; only
    // stretching entries take room beyond pref, up to max.
    struct Axis {
        float min = 0, pref = 0, max = kUnbounded;
        bool stretch = false;
    };

    // What the solver needs to measure an item again once its width is known (wrapped text).
    struct ItemText {
        std::string text;
        float fontSize = 16;
        float imageSide = 0;  // a picture takes a square of this side left of the text
        bool wordWrap = false;
    };

    struct Node {
        Kind kind = Kind::Vertical;
        int parent = -1;
        std::vector<int> children;
        GuiOffset padding, margin;
        std::vector<GuiLayoutOption> options;
        bool stretchWidth = false, stretchHeight = false;  // defaults before the options
        ItemText item;
        bool scrollbarX = false, scrollbarY = false;  // a scroll view's bars as last shown
        Axis w, h;
        // Solved: relative to the root, or to the content of the nearest enclosing scroll view.
        GuiRect rect;
    };

    // Size in pixels of a text at a font size; wrapWidth <= 0 means no wrapping.
    using Measure = std::function<Vec2(const std::string& text, float fontSize, float wrapWidth)>;

    GuiLayoutTree(float width, float height, const GuiOffset& padding, float scrollbarSize);

    // A scroll view gets its content node (a vertical group) as its only child; add to that one.
    int addGroup(int parent, Kind kind, const GuiOffset& padding, const GuiOffset& margin, bool stretchWidth,
                 bool stretchHeight, std::span<const GuiLayoutOption> options);
    int addItem(int parent, ItemText item, const GuiOffset& padding, const GuiOffset& margin,
                bool stretchWidth, bool stretchHeight, std::span<const GuiLayoutOption> options,
                const Measure& measure);
    int addSpace(int parent, float pixels);
    int addFlexibleSpace(int parent);
    void setScrollbars(int node, bool x, bool y);

    void solve(const Measure& measure);

    std::size_t size() const { return nodes_.size(); }
    const Node& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
    // The child at `position` of `parent` when it is of `kind`; -1 otherwise.
    int child(int parent, std::size_t position, Kind kind) const;
    // An item's size before solving (no wrapping); groups report zero.
    Vec2 requestedSize(int node) const;
    bool horizontal(int node) const { return this->node(node).kind == Kind::Horizontal; }

    static void applyOptions(Axis& axis, std::span<const GuiLayoutOption> options, bool horizontalAxis);
    // Sizes along a group's axis for `available` pixels (spacing already taken off).
    static std::vector<float> distribute(const std::vector<Axis>& requests, float available);
    // Size across a group's axis within `available` pixels.
    static float crossSize(const Axis& axis, float available);

private:
    int add(int parent, Node node);
    void measureItemHeight(Node& n, const Measure& measure) const;
    void requestWidth(Node& n);
    void requestHeight(Node& n);
    void placeX(int index, float x, float width);
    void placeY(int index, float y, float height);
    std::vector<float> spacing(const Node& group, bool horizontalAxis) const;

    std::vector<Node> nodes_;
    float scrollbarSize_;
};

}  // namespace bs
