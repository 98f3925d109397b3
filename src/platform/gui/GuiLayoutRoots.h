#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gui/GuiLayoutTree.h"

namespace bs {

// The layout trees of a GUI context: the ones recorded in this pass, each keyed by what it lays out
// ("screen", "w<window id>", areas below their parent), and the solved trees of the last pass under the
// same keys, from which this pass's entries take their places.
class GuiLayoutRoots {
public:
    struct Placed {
        GuiRect rect;
        int previous = -1;  // the entry's node in the last solved tree; -1 when it is new
    };

    void clear();
    // A new tree for this pass; a key used twice in one pass gets a numbered twin.
    int open(const std::string& key, float width, float height, const GuiOffset& padding,
             float scrollbarSize);
    GuiLayoutTree& tree(int root) { return *roots_[static_cast<std::size_t>(root)].tree; }
    const GuiLayoutTree* previous(int root) const { return roots_[static_cast<std::size_t>(root)].previous; }
    const std::string& key(int root) const { return roots_[static_cast<std::size_t>(root)].key; }
    std::string nextAreaKey(const std::string& parentKey);

    // Where the newest child `node` of `parent` goes: its solved place from the last pass when the same
    // position there holds an entry of the same kind, else `flow` with the size it asks for.
    Placed place(int root, int parent, int parentPrevious, int node, GuiLayoutTree::Kind kind,
                 Vec2 flow) const;

    // Solves this pass's trees; they become the previous ones of the next pass.
    void solve(const GuiLayoutTree::Measure& measure);

private:
    struct Root {
        std::string key;
        std::unique_ptr<GuiLayoutTree> tree;
        const GuiLayoutTree* previous = nullptr;
    };

    std::vector<Root> roots_;
    std::unordered_map<std::string, std::unique_ptr<GuiLayoutTree>> solved_;
    std::unordered_map<std::string, int> keyUses_;
    std::unordered_map<std::string, int> areaUses_;
};

}  // namespace bs
