/*
 * Turns a widget kind into fixed text; the strings are literals, so they last for the whole run
 * and no caller frees them.
 */
#include "platform/gui/GuiWidgetRecord.h"

namespace bs {

const char* guiWidgetKindName(GuiWidgetKind kind) {
    switch (kind) {
        case GuiWidgetKind::Box:
            return "Box";
        case GuiWidgetKind::Button:
            return "Button";
        case GuiWidgetKind::Label:
            return "Label";
        case GuiWidgetKind::Toggle:
            return "Toggle";
        case GuiWidgetKind::Window:
            return "Window";
        case GuiWidgetKind::Area:
            return "Area";
        case GuiWidgetKind::Horizontal:
            return "Horizontal";
        case GuiWidgetKind::Vertical:
            return "Vertical";
        case GuiWidgetKind::ScrollView:
            return "ScrollView";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, so the result is
    // never null.
    return "?";
}

}  // namespace bs
