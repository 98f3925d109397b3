/*
 * Lays out and draws one page of the debug menu. The constructor turns each child into a button in
 * a grid on the right half of the screen, copying the child's name and click; Show draws the title
 * box and the buttons and runs the click of a pressed one. Positions are fixed at construction, so
 * a later change of screen size does not move them.
 */
#include "sdk/bridge/QuorMenuFolder.h"

#include <algorithm>

#include "platform/gui/GUI.h"
#include "platform/render/Screen.h"
#include "sdk/bridge/QuorEvents.h"

namespace QuorEvents::UI {

MenuFolder::MenuFolder(std::string folderName, std::vector<std::shared_ptr<MenuFolder>> children)
    : name(std::move(folderName)), menuFolders(std::move(children)) {
    const int w = bs::Screen::width();
    const int h = bs::Screen::height();
    dx = gridX == 0 ? 0 : w / (2 * gridX);
    dy = h / (gridY + 2);
    MenuRect =
        bs::GuiRect(static_cast<float>(w / 2), 0, static_cast<float>(gridX * dx), static_cast<float>(5 * dy));
    for (std::size_t i = 0; i < menuFolders.size(); ++i) {
        const int index = static_cast<int>(i);
        GUIButton button;
        // Buttons fill rows from the left, starting one row down to leave room for the title. With
        // a width of 1200 and gridX 3, dx is 200, so index 4 falls in column 1 of the second row,
        // at x = 800 and y = 2 * dy.
        button.rect = bs::GuiRect(static_cast<float>(dx * (index % gridX) + w / 2),
                                  static_cast<float>(dy * (index / gridX + 1)), static_cast<float>(dx),
                                  static_cast<float>(dy));
        button.text = menuFolders[i]->name;
        button.click = menuFolders[i]->click;
        buttons.push_back(std::move(button));
    }
}

void MenuFolder::Show() {
    // The styles are taken from the skin at the first Show and kept, so the title style also
    // serves as the mark that all three exist. A 600 by 900 box gives a font size of 600 / 18 =
    // 33.
    if (!currentFolderLableStyle) {
        bs::GuiStyle title = bs::GUI::skin().box;
        title.fontSize = static_cast<int>(std::min(MenuRect.height, MenuRect.width)) / 18;
        title.alignment = bs::TextAnchor::UpperLeft;
        currentFolderLableStyle = title;
        normalButtonStyle = bs::GUI::skin().button;
        bs::GuiStyle selected = bs::GUI::skin().button;
        selected.normal.background = selected.hover.background;
        selectedButtonStyle = selected;
    }
    bs::GUI::box(MenuRect, "Custom Code Debug Menu\nPlugin: Quor Events\nCurrent Position: " + name,
                 *currentFolderLableStyle);
    const bool nothingMarkedOutside = QuorEvents::Instance && QuorEvents::Instance->btnIdxOut.empty();
    // An index outside the buttons, such as a negative one, means that none is marked. The mark is
    // compared by text, so buttons with equal labels are highlighted together.
    const std::string* marked = btnIdx >= 0 && static_cast<std::size_t>(btnIdx) < buttons.size()
                                    ? &buttons[static_cast<std::size_t>(btnIdx)].text
                                    : nullptr;
    // A click may replace the folder on show; the buttons of this pass are drawn from a copy.
    const std::vector<GUIButton> drawn = buttons;
    for (const GUIButton& button : drawn) {
        const bool selected = marked && nothingMarkedOutside && button.text == *marked;
        if (bs::GUI::button(button.rect, button.text, selected ? *selectedButtonStyle : *normalButtonStyle) &&
            button.click)
            button.click();
    }
}

}  // namespace QuorEvents::UI
