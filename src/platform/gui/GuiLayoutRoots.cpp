/*
 * Carries automatic layout from one pass to the next. open() starts a tree and links it to the
 * solved tree with the same key, place() reads positions from that older tree while the new one is
 * being recorded, and solve() turns the new trees into the next pass's history.
 */
#include "platform/gui/GuiLayoutRoots.h"

namespace bs {

void GuiLayoutRoots::clear() {
    roots_.clear();
    keyUses_.clear();
    areaUses_.clear();
}

int GuiLayoutRoots::open(const std::string& key, float width, float height, const GuiOffset& padding,
                         float scrollbarSize) {
    int& uses = keyUses_[key];
    Root r;
    // Opening "w3" three times gives "w3", "w3#1" and "w3#2", so repeated keys keep separate
    // histories if their order stays the same.
    r.key = uses == 0 ? key : key + "#" + std::to_string(uses);
    ++uses;
    r.tree = std::make_unique<GuiLayoutTree>(width, height, padding, scrollbarSize);
    const auto it = solved_.find(r.key);
    r.previous = it == solved_.end() ? nullptr : it->second.get();
    roots_.push_back(std::move(r));
    return static_cast<int>(roots_.size()) - 1;
}

std::string GuiLayoutRoots::nextAreaKey(const std::string& parentKey) {
    return parentKey + "/a" + std::to_string(areaUses_[parentKey]++);
}

GuiLayoutRoots::Placed GuiLayoutRoots::place(int root, int parent, int parentPrevious, int node,
                                             GuiLayoutTree::Kind kind, Vec2 flow) const {
    const Root& r = roots_[static_cast<std::size_t>(root)];
    // The entry must already be in the tree, as the last child of its parent.
    const std::size_t position = r.tree->node(parent).children.size() - 1;
    Placed p;
    p.previous = r.previous && parentPrevious >= 0 ? r.previous->child(parentPrevious, position, kind) : -1;
    if (p.previous >= 0) {
        p.rect = r.previous->node(p.previous).rect;
    } else {
        const Vec2 size = r.tree->requestedSize(node);
        p.rect = {flow.x, flow.y, size.x, size.y};
    }
    return p;
}

void GuiLayoutRoots::solve(const GuiLayoutTree::Measure& measure) {
    std::unordered_map<std::string, std::unique_ptr<GuiLayoutTree>> solved;
    for (Root& r : roots_) {
        r.tree->solve(measure);
        solved[r.key] = std::move(r.tree);
    }
    // Drops the roots, whose previous pointers lead into solved_, before the old trees are
    // destroyed. Keys not opened in this pass lose their history.
    clear();
    solved_ = std::move(solved);
}

}  // namespace bs
