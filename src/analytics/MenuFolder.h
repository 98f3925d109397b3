#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/GUIButton.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"

namespace Countora::UI {

// One screen of the analytics debug menu: a title box on the right half of the screen and a grid of
// buttons, one per child. The layout is fixed from the screen size when the folder is made, and each
// button takes its child's click as it is at that moment.
class MenuFolder {
public:
    std::vector<MenuFolder*> menuFolders;
    std::vector<GUIButton> buttons;
    bs::GuiRect MenuRect;
    std::function<void()> click;
    std::string name;
    int gridX = 3;
    int gridY = 6;
    int dx = 0;
    int dy = 0;
    // A highlighted button's index; nothing sets it, so every button draws in the normal style.
    int btnIdx = -1;
    std::optional<bs::GuiStyle> currentFolderLableStyle;
    std::optional<bs::GuiStyle> normalButtonStyle;
    std::optional<bs::GuiStyle> selectedButtonStyle;

    MenuFolder(std::string name, const std::vector<MenuFolder*>& menuFolders);

    // Draws the title box and the buttons in the open GUI pass; a pressed button runs its click.
    void Show();
};

}  // namespace Countora::UI
