#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/MenuFolder.h"

namespace Countora::UI {

// The analytics debug menu: a tree of folders whose buttons send test events; the folder on top of
// the stack is the one shown. Folder buttons push, "Back" pops.
class Menu {
public:
    MenuFolder* mainMenuFolder = nullptr;
    std::vector<MenuFolder*> stackCalls;

    // Builds the tree with the current screen size and shows the main folder.
    Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Draws the folder on top of the stack.
    void Show();
    // Pushes the main folder, so the next Show starts there; the stack is not emptied.
    void Reset();

    MenuFolder& current() const { return *stackCalls.back(); }
    // Every folder and item of the tree, the shared "Back" included, for look-ups.
    const std::vector<std::unique_ptr<MenuFolder>>& allFolders() const { return folders_; }

private:
    MenuFolder* make(std::string name, std::vector<MenuFolder*> children, std::function<void()> click);
    // A folder that opens when its button is pressed: the click is set before any parent copies it.
    MenuFolder* folder(std::string name, std::vector<MenuFolder*> children);
    void push(MenuFolder* folder);
    void pop();

    std::vector<std::unique_ptr<MenuFolder>> folders_;
};

}  // namespace Countora::UI
