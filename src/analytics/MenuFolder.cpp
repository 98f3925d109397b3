/*
 * Turns a list of child folders into one screen of buttons and draws it in each GUI pass. The
 * constructor copies every child's name and click into a button, so a child must be complete
 * before its parent is built; a click set later is not picked up. Show reads the skin on its first
 * call, keeps the styles it derives, and runs a pressed button's click at once, in mid-pass.
 */
#include "analytics/MenuFolder.h"

#include <algorithm>

#include "analytics/EventManager.h"
#include "platform/gui/GUI.h"
#include "platform/render/Screen.h"

namespace Countora::UI {

MenuFolder::MenuFolder(std::string folderName, const std::vector<MenuFolder*>& children)
    : menuFolders(children), name(std::move(folderName)) {
    const int width = bs::Screen::width();
    const int height = bs::Screen::height();
    // The columns share half the width, and the height allows for two spare rows: at 1920 x 1080,
    // dx is 1920 / 6 = 320 and dy is 1080 / 8 = 135.
    dx = width / (2 * gridX);
    dy = height / (gridY + 2);
    MenuRect = bs::GuiRect(static_cast<float>(width / 2), 0.f, static_cast<float>(gridX * dx),
                           static_cast<float>(5 * dy));
    for (std::size_t i = 0; i < menuFolders.size(); ++i) {
        const int index = static_cast<int>(i);
        const MenuFolder* child = menuFolders[i];
        GUIButton button;
        // The top row is left to the title, hence the + 1: child 4 goes to column 1, row 1, at x
        // 320 + 960 = 1280 and y 135 * 2 = 270.
        button.rect = bs::GuiRect(static_cast<float>(dx * (index % gridX) + width / 2),
                                  static_cast<float>(dy * (index / gridX + 1)), static_cast<float>(dx),
                                  static_cast<float>(dy));
        button.text = child->name;
        button.click = child->click;
        buttons.push_back(std::move(button));
    }
}

void MenuFolder::Show() {
    if (!currentFolderLableStyle) {
        bs::GuiStyle title = bs::GUI::skin().box;
        title.fontSize = static_cast<int>(std::min(MenuRect.height, MenuRect.width)) / 18;
        title.alignment = bs::TextAnchor::UpperLeft;
        currentFolderLableStyle = title;
    }
    if (!normalButtonStyle) normalButtonStyle = bs::GUI::skin().button;
    if (!selectedButtonStyle) {
        bs::GuiStyle selected = bs::GUI::skin().button;
        selected.normal.background = selected.hover.background;
        selectedButtonStyle = selected;
    }
    bs::GUI::box(MenuRect, "Custom Code Debug Menu\nPlugin: Countora\nCurrent Position: " + name,
                 *currentFolderLableStyle);
    const EventManager* manager = EventManager::Instance.get();
    const bool outEmpty = manager == nullptr || manager->btnIdxOut.empty();
    const std::string* highlighted = btnIdx >= 0 && static_cast<std::size_t>(btnIdx) < buttons.size()
                                         ? &buttons[static_cast<std::size_t>(btnIdx)].text
                                         : nullptr;
    // A click may push or pop folders; this folder's buttons stay as they are for the rest of the pass.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const GUIButton& button = buttons[i];
        const bool selected = highlighted != nullptr && button.text == *highlighted && outEmpty;
        // Running an empty click would throw std::bad_function_call, so a button without one is
        // drawn but does nothing.
        if (bs::GUI::button(button.rect, button.text, selected ? *selectedButtonStyle : *normalButtonStyle) &&
            button.click)
            button.click();
    }
}

}  // namespace Countora::UI
