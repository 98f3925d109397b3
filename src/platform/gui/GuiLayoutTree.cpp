/*
 * Computes rectangles for a tree of groups, items and spaces. Entries are recorded through the add
 * methods, each with a minimum, preferred and maximum size per axis and a stretch flag. solve()
 * then works on one axis at a time: requests travel from the children up to their groups, and
 * final sizes travel back down. Widths come first because the height of wrapped text depends on
 * them. Nodes refer to each other by index into nodes_, and node 0 is the root with the size given
 * to the constructor.
 */
#include "platform/gui/GuiLayoutTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bs {

namespace {

// NaN, infinite and negative sizes become 0, so they cannot spread through the sums of a layout.
float sanitize(float v) {
    return std::isfinite(v) ? std::max(0.f, v) : 0.f;
}

// kUnbounded is a marker, not a length: one unbounded part makes the whole sum exactly kUnbounded.
float addBounded(float a, float b) {
    return (a == GuiLayoutTree::kUnbounded || b == GuiLayoutTree::kUnbounded) ? GuiLayoutTree::kUnbounded
                                                                              : a + b;
}

float leading(const GuiOffset& m, bool horizontalAxis) {
    return horizontalAxis ? m.left : m.top;
}
float trailing(const GuiOffset& m, bool horizontalAxis) {
    return horizontalAxis ? m.right : m.bottom;
}

}  // namespace

GuiLayoutTree::GuiLayoutTree(float width, float height, const GuiOffset& padding, float scrollbarSize)
    : scrollbarSize_(scrollbarSize) {
    Node root;
    root.kind = Kind::Vertical;
    root.padding = padding;
    // Equal minimum, preferred and maximum sizes pin the root; solve() skips it when gathering
    // requests, so large contents overflow it instead of enlarging it.
    root.w = {sanitize(width), sanitize(width), sanitize(width), false};
    root.h = {sanitize(height), sanitize(height), sanitize(height), false};
    root.rect = {0, 0, sanitize(width), sanitize(height)};
    nodes_.push_back(std::move(root));
}

// Appending gives a child a higher index than its parent, which the backward walks in solve() rely
// on. The parent is looked up after push_back() because that call may move the nodes.
int GuiLayoutTree::add(int parent, Node node) {
    node.parent = parent;
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(node));
    nodes_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

int GuiLayoutTree::addGroup(int parent, Kind kind, const GuiOffset& padding, const GuiOffset& margin,
                            bool stretchWidth, bool stretchHeight, std::span<const GuiLayoutOption> options) {
    Node n;
    n.kind = kind;
    n.padding = padding;
    n.margin = margin;
    n.stretchWidth = stretchWidth;
    n.stretchHeight = stretchHeight;
    n.options.assign(options.begin(), options.end());
    const int index = add(parent, std::move(n));
    // A scroll view gets a content node at once. Entries have to be added to that node, since
    // sizing and placing look at the view's first child and no other. The returned index is still
    // that of the view.
    if (kind == Kind::ScrollView) add(index, Node{});
    return index;
}

// Builds an item with its final width request and a provisional height for text on unwrapped
// lines. requestedSize() can use both before the tree is solved; measureItemHeight() replaces the
// height later.
int GuiLayoutTree::addItem(int parent, ItemText item, const GuiOffset& padding, const GuiOffset& margin,
                           bool stretchWidth, bool stretchHeight, std::span<const GuiLayoutOption> options,
                           const Measure& measure) {
    Node n;
    n.kind = Kind::Item;
    n.padding = padding;
    n.margin = margin;
    n.stretchWidth = stretchWidth;
    n.stretchHeight = stretchHeight;
    n.options.assign(options.begin(), options.end());
    n.item = std::move(item);

    // An item with just an image skips measuring, so its height comes from the image and not from
    // an empty line of text.
    const Vec2 text =
        n.item.text.empty() && n.item.imageSide > 0 ? Vec2(0, 0) : measure(n.item.text, n.item.fontSize, 0);
    const float gap = n.item.imageSide > 0 && !n.item.text.empty() ? kImageTextGap : 0;
    const float contentWidth = text.x + n.item.imageSide + gap;
    // With 8 pixels of horizontal padding, no image and font size 16, a wrapping text 100 wide
    // prefers 108 but can shrink to 24.
    n.w.pref = contentWidth + padding.horizontal();
    // Wrapped text can give up width; keep room for about one character.
    n.w.min = n.item.wordWrap ? std::min(n.w.pref, padding.horizontal() + n.item.imageSide + n.item.fontSize)
                              : n.w.pref;
    // The flag is set before the options are applied, so that a fixed width or an expand option
    // can override it.
    n.w.stretch = stretchWidth;
    applyOptions(n.w, n.options, true);
    n.h.pref = n.h.min = std::max(text.y, n.item.imageSide) + padding.vertical();
    n.h.stretch = stretchHeight;
    applyOptions(n.h, n.options, false);
    return add(parent, std::move(n));
}

// Takes up room along the parent's direction and none across it, so a space in a row does not make
// the row taller.
int GuiLayoutTree::addSpace(int parent, float pixels) {
    Node n;
    n.kind = Kind::Space;
    const float px = sanitize(pixels);
    Axis along{px, px, px, false};
    Axis none{0, 0, 0, false};
    const bool h = horizontal(parent);
    n.w = h ? along : none;
    n.h = h ? none : along;
    return add(parent, std::move(n));
}

// Asks for nothing but may grow without limit, so it receives room just when the parent has some
// to spare.
int GuiLayoutTree::addFlexibleSpace(int parent) {
    Node n;
    n.kind = Kind::FlexibleSpace;
    Axis along{0, 0, kUnbounded, true};
    Axis none{0, 0, 0, false};
    const bool h = horizontal(parent);
    n.w = h ? along : none;
    n.h = h ? none : along;
    return add(parent, std::move(n));
}

void GuiLayoutTree::setScrollbars(int node, bool x, bool y) {
    Node& n = nodes_[static_cast<std::size_t>(node)];
    n.scrollbarX = x;
    n.scrollbarY = y;
}

// Looks up an entry by its position in a group. A missing group, a position past the end or a
// different kind gives -1, which lets a caller probe a tree recorded in an earlier pass whose
// shape may differ.
int GuiLayoutTree::child(int parent, std::size_t position, Kind kind) const {
    if (parent < 0 || static_cast<std::size_t>(parent) >= nodes_.size()) return -1;
    const auto& c = node(parent).children;
    if (position >= c.size()) return -1;
    return node(c[position]).kind == kind ? c[position] : -1;
}

// Groups report zero because their size depends on children that may not have been added yet.
Vec2 GuiLayoutTree::requestedSize(int index) const {
    const Node& n = node(index);
    if (n.kind == Kind::Item || n.kind == Kind::Space) return {n.w.pref, n.h.pref};
    return {0, 0};
}

// Applies the options of one axis in order, so the later one wins a conflict. MinWidth 100 then
// MaxWidth 60 ends with 60 for all three sizes; the reverse order ends with 100.
void GuiLayoutTree::applyOptions(Axis& a, std::span<const GuiLayoutOption> options, bool horizontalAxis) {
    using T = GuiLayoutOption::Type;
    for (const GuiLayoutOption& o : options) {
        // std::max(0.f, NaN) yields 0, so without this test a NaN width would collapse the entry.
        if (std::isnan(o.value)) continue;
        const float v = std::max(0.f, o.value);
        switch (o.type) {
            case T::Width:
            case T::Height:
                // This break leaves the switch, not the loop: an option for the other axis is
                // passed over and the next one is read.
                if ((o.type == T::Width) != horizontalAxis) break;
                a.min = a.pref = a.max = v;
                // A later expand option can turn stretch back on, but the maximum still holds the
                // entry at this size.
                a.stretch = false;
                break;
            case T::MinWidth:
            case T::MinHeight:
                if ((o.type == T::MinWidth) != horizontalAxis) break;
                a.min = v;
                // Raising the preferred and maximum sizes along with the minimum keeps min <= pref
                // <= max.
                a.pref = std::max(a.pref, v);
                a.max = std::max(a.max, v);
                break;
            case T::MaxWidth:
            case T::MaxHeight:
                if ((o.type == T::MaxWidth) != horizontalAxis) break;
                a.max = v;
                a.pref = std::min(a.pref, v);
                a.min = std::min(a.min, v);
                break;
            case T::ExpandWidth:
            case T::ExpandHeight:
                if ((o.type == T::ExpandWidth) != horizontalAxis) break;
                a.stretch = o.value != 0;
                break;
        }
    }
}

// Divides the length of a row or column among its entries. Below the total minimum, entries keep
// their minimums and overflow; up to the total preferred size they shrink in proportion; beyond
// it, stretching entries grow.
std::vector<float> GuiLayoutTree::distribute(const std::vector<Axis>& req, float available) {
    std::vector<float> out(req.size());
    float totalMin = 0, totalPref = 0;
    for (const Axis& a : req) {
        totalMin += a.min;
        totalPref += a.pref;
    }
    available = std::max(0.f, available);
    if (available <= totalMin) {
        for (std::size_t i = 0; i < req.size(); ++i) out[i] = req[i].min;
        return out;
    }
    if (available <= totalPref) {
        // With minimums 20 and 20, preferred sizes 60 and 100 and 100 available, t is (100 - 40) /
        // (160 - 40) = 0.5, giving 40 and 60.
        const float t = totalPref > totalMin ? (available - totalMin) / (totalPref - totalMin) : 0;
        for (std::size_t i = 0; i < req.size(); ++i) out[i] = req[i].min + t * (req[i].pref - req[i].min);
        return out;
    }
    for (std::size_t i = 0; i < req.size(); ++i) out[i] = req[i].pref;
    float left = available - totalPref;
    // Spare room is shared evenly by the stretching entries; one that reaches its max drops out.
    while (left > 1e-4f) {
        std::size_t open = 0;
        for (std::size_t i = 0; i < req.size(); ++i)
            if (req[i].stretch && req[i].max - out[i] > 1e-4f) ++open;
        // If nothing can grow further, the remaining room stays empty at the end.
        if (open == 0) break;
        // With 90 left and three open entries, one of which can take just 10, the first round
        // gives 10, 30 and 30. The remaining 20 go to the other two in the next round, 10 each.
        const float share = left / static_cast<float>(open);
        for (std::size_t i = 0; i < req.size(); ++i) {
            // Must be the same test as in the count above, or the shares would not add up to the
            // room left.
            if (!req[i].stretch || req[i].max - out[i] <= 1e-4f) continue;
            const float give = std::min(share, req[i].max - out[i]);
            out[i] += give;
            left -= give;
        }
    }
    return out;
}

// Sizes an entry across its group's direction. The minimum is applied last and wins: with 50
// available, a preferred size of 80 and a minimum of 60, the entry gets 60 and sticks out.
float GuiLayoutTree::crossSize(const Axis& a, float available) {
    available = std::max(0.f, available);
    const float s = a.stretch ? std::min(available, a.max) : std::min(a.pref, available);
    return std::max(s, a.min);
}

// Returns one gap before each child and one after the last. Neighbouring margins overlap instead
// of adding up: side margins of 4 on the first child and 6 on the second give gaps of 4, 6 and 6.
std::vector<float> GuiLayoutTree::spacing(const Node& g, bool h) const {
    std::vector<float> s(g.children.size() + 1, 0.f);
    if (g.children.empty()) return s;
    s.front() = leading(node(g.children.front()).margin, h);
    for (std::size_t i = 1; i < g.children.size(); ++i)
        s[i] = std::max(trailing(node(g.children[i - 1]).margin, h), leading(node(g.children[i]).margin, h));
    s.back() = trailing(node(g.children.back()).margin, h);
    return s;
}

// Derives a group's width request from its children, whose requests must be final. A row adds them
// up with the gaps, while other groups take the widest child. Items and spaces return early
// because theirs were set when they were added.
void GuiLayoutTree::requestWidth(Node& n) {
    if (n.kind == Kind::Item || n.kind == Kind::Space || n.kind == Kind::FlexibleSpace) return;
    Axis a;
    if (n.kind == Kind::ScrollView) {
        const Node& content = node(n.children.front());
        // The content does not raise the view's minimum, so the view can become narrower than what
        // it scrolls. The vertical bar is the one that costs width.
        a.pref = content.w.pref + (n.scrollbarY ? scrollbarSize_ : 0);
    } else if (n.kind == Kind::Horizontal) {
        const std::vector<float> gaps = spacing(n, true);
        const float gapTotal = std::accumulate(gaps.begin(), gaps.end(), 0.f);
        a.min = a.pref = a.max = gapTotal;
        for (int c : n.children) {
            const Axis& cw = node(c).w;
            a.min += cw.min;
            a.pref += cw.pref;
            a.max = addBounded(a.max, cw.max);
            // One stretching child makes the group stretch too; otherwise a flexible space inside
            // a nested row would get no spare room.
            a.stretch = a.stretch || cw.stretch;
        }
    } else {
        for (int c : n.children) {
            const Node& cn = node(c);
            a.min = std::max(a.min, cn.w.min + cn.margin.horizontal());
            a.pref = std::max(a.pref, cn.w.pref + cn.margin.horizontal());
            a.stretch = a.stretch || cn.w.stretch;
        }
    }
    const float pad = n.padding.horizontal();
    a.min += pad;
    a.pref += pad;
    a.max = addBounded(a.max, pad);
    a.stretch = a.stretch || n.stretchWidth;
    // Options come after the padding, so they set the outer size: a width of 200 with padding 10
    // on each side leaves 180 for the children.
    applyOptions(a, n.options, true);
    n.w = a;
}

// Needs the width that placeX() assigned, since that decides where the text wraps.
void GuiLayoutTree::measureItemHeight(Node& n, const Measure& measure) const {
    const bool hasText = !n.item.text.empty() || n.item.imageSide <= 0;
    // The wrap width below is at least 1 because 0 asks for unwrapped text.
    const float gap = n.item.imageSide > 0 && !n.item.text.empty() ? kImageTextGap : 0;
    const float wrap =
        n.item.wordWrap ? std::max(1.f, n.rect.width - n.padding.horizontal() - n.item.imageSide - gap) : 0.f;
    const float textHeight = hasText ? measure(n.item.text, n.item.fontSize, wrap).y : 0.f;
    Axis a;
    a.min = a.pref = std::max(textHeight, n.item.imageSide) + n.padding.vertical();
    a.stretch = n.stretchHeight;
    applyOptions(a, n.options, false);
    n.h = a;
}

// Mirrors requestWidth() with the roles swapped: a column adds up its children and the gaps, and a
// row takes the tallest child. Item heights must have been measured before.
void GuiLayoutTree::requestHeight(Node& n) {
    if (n.kind == Kind::Space || n.kind == Kind::FlexibleSpace || n.kind == Kind::Item) return;
    Axis a;
    if (n.kind == Kind::ScrollView) {
        const Node& content = node(n.children.front());
        a.pref = content.h.pref + (n.scrollbarX ? scrollbarSize_ : 0);
    } else if (n.kind == Kind::Vertical) {
        const std::vector<float> gaps = spacing(n, false);
        const float gapTotal = std::accumulate(gaps.begin(), gaps.end(), 0.f);
        a.min = a.pref = a.max = gapTotal;
        for (int c : n.children) {
            const Axis& ch = node(c).h;
            a.min += ch.min;
            a.pref += ch.pref;
            a.max = addBounded(a.max, ch.max);
            a.stretch = a.stretch || ch.stretch;
        }
    } else {
        for (int c : n.children) {
            const Node& cn = node(c);
            a.min = std::max(a.min, cn.h.min + cn.margin.vertical());
            a.pref = std::max(a.pref, cn.h.pref + cn.margin.vertical());
            a.stretch = a.stretch || cn.h.stretch;
        }
    }
    const float pad = n.padding.vertical();
    a.min += pad;
    a.pref += pad;
    a.max = addBounded(a.max, pad);
    a.stretch = a.stretch || n.stretchHeight;
    applyOptions(a, n.options, false);
    n.h = a;
}

// Fixes the horizontal position and width of a node, then of everything below it. The child
// requests from requestWidth() must be in place.
void GuiLayoutTree::placeX(int index, float x, float width) {
    Node& n = nodes_[static_cast<std::size_t>(index)];
    n.rect.x = x;
    n.rect.width = width;
    if (n.children.empty()) return;
    if (n.kind == Kind::ScrollView) {
        const int content = n.children.front();
        const float inner = width - (n.scrollbarY ? scrollbarSize_ : 0);
        // Content starts at 0 because it has a coordinate space of its own. It takes the visible
        // width unless its minimum is larger: a view of 200 with a bar of 15 offers 185, but
        // content needing 300 gets 300.
        placeX(content, 0, std::max(inner, node(content).w.min));
        return;
    }
    const float innerX = x + n.padding.left;
    const float innerW = std::max(0.f, width - n.padding.horizontal());
    const std::vector<int> children = n.children;
    if (n.kind == Kind::Horizontal) {
        const std::vector<float> gaps = spacing(n, true);
        std::vector<Axis> req;
        for (int c : children) req.push_back(node(c).w);
        const std::vector<float> sizes =
            distribute(req, innerW - std::accumulate(gaps.begin(), gaps.end(), 0.f));
        // With innerX 10, gaps 4, 6 and 6 and sizes 50 and 30, the children start at 14 and 70.
        // The last gap is not stepped over, but it was taken off the room shared out.
        float cursor = innerX;
        for (std::size_t i = 0; i < children.size(); ++i) {
            cursor += gaps[i];
            placeX(children[i], cursor, sizes[i]);
            cursor += sizes[i];
        }
    } else {
        for (int c : children) {
            const GuiOffset m = node(c).margin;
            // Margins do not overlap across the direction: an inner width of 180 with margins of 4
            // on both sides offers 172.
            placeX(c, innerX + m.left, crossSize(node(c).w, innerW - m.horizontal()));
        }
    }
}

// Vertical counterpart of placeX(), run once the heights are known.
void GuiLayoutTree::placeY(int index, float y, float height) {
    Node& n = nodes_[static_cast<std::size_t>(index)];
    n.rect.y = y;
    n.rect.height = height;
    if (n.children.empty()) return;
    if (n.kind == Kind::ScrollView) {
        const int content = n.children.front();
        const float inner = height - (n.scrollbarX ? scrollbarSize_ : 0);
        // Uses the preferred height where placeX() uses the minimum width: content narrows to fit
        // the view, but it keeps its full height and scrolls.
        placeY(content, 0, std::max(inner, node(content).h.pref));
        return;
    }
    const float innerY = y + n.padding.top;
    const float innerH = std::max(0.f, height - n.padding.vertical());
    const std::vector<int> children = n.children;
    if (n.kind == Kind::Vertical) {
        const std::vector<float> gaps = spacing(n, false);
        std::vector<Axis> req;
        for (int c : children) req.push_back(node(c).h);
        const std::vector<float> sizes =
            distribute(req, innerH - std::accumulate(gaps.begin(), gaps.end(), 0.f));
        float cursor = innerY;
        for (std::size_t i = 0; i < children.size(); ++i) {
            cursor += gaps[i];
            placeY(children[i], cursor, sizes[i]);
            cursor += sizes[i];
        }
    } else {
        for (int c : children) {
            const GuiOffset m = node(c).margin;
            placeY(c, innerY + m.top, crossSize(node(c).h, innerH - m.vertical()));
        }
    }
}

void GuiLayoutTree::solve(const Measure& measure) {
    // Children always come after their parent, so a backward walk sees every child before its group.
    for (std::size_t i = nodes_.size(); i-- > 1;) requestWidth(nodes_[i]);
    // Has to run before the heights are gathered, as measureItemHeight() reads the widths set
    // here.
    placeX(0, 0, nodes_[0].w.pref);
    // Stops before node 0, like the walk over the widths, so the root keeps its given height.
    for (std::size_t i = nodes_.size(); i-- > 1;) {
        if (nodes_[i].kind == Kind::Item)
            measureItemHeight(nodes_[i], measure);
        else
            requestHeight(nodes_[i]);
    }
    placeY(0, 0, nodes_[0].h.pref);
}

}  // namespace bs
