#pragma once

#include <string>

#include "platform/gui/GuiRect.h"

namespace bs {

enum class GuiWidgetKind { Box, Button, Label, Toggle, Window, Area, Horizontal, Vertical, ScrollView };

const char* guiWidgetKindName(GuiWidgetKind kind);

// One widget or layout group as drawn in a pass, in screen pixels (origin top left).
struct GuiWidgetRecord {
    GuiWidgetKind kind = GuiWidgetKind::Box;
    std::string text;  // the content text; a window's title
    GuiRect rect;
    bool visible = true;  // some part of it lies inside its clip area
    bool value = false;   // a button's click or a toggle's new value in this pass
    int windowId = -1;    // the GUI window it was drawn in; -1 outside windows
};

}  // namespace bs
