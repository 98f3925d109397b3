/*
 * Draws the start-up host's debug menu and moves between its pages. onGui does nothing unless
 * debugMenu is on; otherwise debugMenuState selects the main page or a plugin's own menu with an
 * exit button. DrawMainMenu works out MenuRect, dx and dy, and DrawExitButton reuses them, so the
 * main page has to be drawn before a plugin page.
 */
#include <algorithm>

#include "analytics/EventManager.h"
#include "platform/gui/GUI.h"
#include "platform/render/Screen.h"
#include "services/CustomResourcesManager.h"

namespace CustomCode {

using SdkCore = QuorEvents::QuorEvents;

const bs::GuiStyle& CustomResourcesManager::ButtonStyle(int index) const {
    // The initial btnIdx of -1 matches no button constant, so the skin's style is used until an
    // index is set.
    return btnIdx == index && selectedButtonStyle ? *selectedButtonStyle : bs::GUI::skin().button;
}

void CustomResourcesManager::onGui() {
    if (!debugMenu) return;
    // Copied from the skin once, on the first pass that draws; a later change of skin does not
    // reach it.
    if (!selectedButtonStyle) {
        selectedButtonStyle = bs::GUI::skin().button;
        selectedButtonStyle->normal.background = bs::GUI::skin().button.hover.background;
    }
    switch (debugMenuState) {
        case DebugMenuState::Main:
            DrawMainMenu();
            break;
        case DebugMenuState::QuorEvents:
            if (SdkCore::Instance) SdkCore::Instance->DrawDebugMenu();
            DrawExitButton();
            break;
        case DebugMenuState::Countora:
            if (Countora::EventManager::Instance) Countora::EventManager::Instance->DrawDebugMenu();
            DrawExitButton();
            break;
    }
}

void CustomResourcesManager::DrawMainMenu() {
    // Drawing the main page switches both debug settings on, and leaving it does not switch them
    // off.
    countoraDebugMode = true;
    quorEventsDebugMode = true;
    const int width = bs::Screen::width();
    const int height = bs::Screen::height();
    // A zero grid would divide by zero; the menu then has cells of no size.
    dx = gridX != 0 ? width / (gridX * 2) : 0;
    dy = gridY != -2 ? height / (gridY + 2) : 0;
    // With a 1920 x 1080 screen and the default 3 x 6 grid, dx is 320 and dy is 135, so the menu
    // starts at x 960 and measures 960 x 675.
    MenuRect = bs::GuiRect(static_cast<float>(width / 2), 0, static_cast<float>(gridX * dx),
                           static_cast<float>(dy * 5));
    const float x = MenuRect.x, y = MenuRect.y;
    const float cellW = static_cast<float>(dx), cellH = static_cast<float>(dy);

    bs::GuiStyle boxStyle = bs::GUI::skin().box;
    boxStyle.fontSize = static_cast<int>(std::min(MenuRect.width, MenuRect.height) / 18);
    boxStyle.alignment = bs::TextAnchor::UpperLeft;
    bs::GUI::box(MenuRect, "Custom Code Debug Menu\nPlugin: Custom Code\nCurrent Position: Plugins", boxStyle);

    if (enableCountora && bs::GUI::button({x, y + cellH, cellW, cellH}, "Countora", ButtonStyle(kCountoraButton))) {
        debugMenuState = DebugMenuState::Countora;
        Countora::EventManager::ccDebugMenu = true;
    }
    // Keeps the second column even when the first button is not drawn.
    if (enableQuorEvents &&
        bs::GUI::button({x + cellW, y + cellH, cellW, cellH}, "QuorEvents", ButtonStyle(kQuorEventsButton))) {
        debugMenuState = DebugMenuState::QuorEvents;
        SdkCore::ccDebugMenu = true;
    }
    if (!enableCountora && !enableQuorEvents) {
        bs::GuiStyle labelStyle = bs::GUI::skin().label;
        labelStyle.fontSize = boxStyle.fontSize;
        labelStyle.alignment = bs::TextAnchor::UpperCenter;
        bs::GUI::label({x, 2 * cellH, MenuRect.width, 4 * cellH}, "No compatible plugins enabled", labelStyle);
    }
}

void CustomResourcesManager::DrawExitButton() {
    // The bottom right cell of the menu: x 1600, y 540 in the example above. The height alone
    // gives the lower edge because MenuRect starts at y 0.
    const bs::GuiRect exit(MenuRect.x + MenuRect.width - static_cast<float>(dx),
                           MenuRect.height - static_cast<float>(dy), static_cast<float>(dx),
                           static_cast<float>(dy));
    if (!bs::GUI::button(exit, "Exit", ButtonStyle(kExitButton))) return;
    if (debugMenuState == DebugMenuState::QuorEvents) {
        if (SdkCore::Instance) SdkCore::Instance->CloseDebugMenu();
    } else if (debugMenuState == DebugMenuState::Countora) {
        if (Countora::EventManager::Instance) Countora::EventManager::Instance->CloseDebugMenu();
    }
    // Reset last, since the branches above need the old state to choose which menu to close. It
    // happens even when that plugin has no instance.
    debugMenuState = DebugMenuState::Main;
}

}  // namespace CustomCode
