#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"
#include "sdk/bridge/QuorMenuButton.h"

namespace QuorEvents::UI {

// One page of the SDK debug menu: a title box over the right half of the screen and one button per
// child, three to a row. The cells are measured from the screen size when the folder is made, and
// each button takes its child's click as it is at that moment, so children are completed first.
class MenuFolder {
public:
    std::string name;
    // What the parent's button for this folder does.
    std::function<void()> click;
    std::vector<std::shared_ptr<MenuFolder>> menuFolders;
    std::vector<GUIButton> buttons;
    bs::GuiRect MenuRect;
    int gridX = 3;
    int gridY = 6;
    int dx = 0;
    int dy = 0;
    int btnIdx = -1;
    std::optional<bs::GuiStyle> currentFolderLableStyle;
    std::optional<bs::GuiStyle> normalButtonStyle;
    std::optional<bs::GuiStyle> selectedButtonStyle;

    MenuFolder(std::string folderName, std::vector<std::shared_ptr<MenuFolder>> children);

    // Draws the title box and the buttons in the open GUI pass; a pressed button runs its click.
    void Show();
};

}  // namespace QuorEvents::UI
