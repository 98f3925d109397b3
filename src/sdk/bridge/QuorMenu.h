#pragma once

#include <memory>
#include <vector>

#include "sdk/bridge/QuorMenuFolder.h"

namespace QuorEvents::UI {

// The SDK debug menu: a tree of folders whose buttons fire the SDK's plugin calls by hand. The folder
// on top of the stack is shown; opening a folder pushes it and "Back" pops.
class Menu {
public:
    std::shared_ptr<MenuFolder> mainMenuFolder;
    std::vector<std::shared_ptr<MenuFolder>> stackCalls;

    Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    void Show();
    // The root is shown next; the folders opened before stay below it.
    void Reset();
    // The folder shown now.
    const MenuFolder& current() const { return *stackCalls.back(); }

private:
    std::shared_ptr<MenuFolder> folder(const char* name, std::vector<std::shared_ptr<MenuFolder>> children);
    std::shared_ptr<MenuFolder> action(const char* name, std::function<void()> run);
    void open(const std::shared_ptr<MenuFolder>& folder);
    void back();
};

}  // namespace QuorEvents::UI
