#pragma once

#include <string_view>
#include <vector>

#include "platform/gui/GuiStyle.h"

namespace bs {

// The set of styles widgets take when the caller names none. A default-constructed skin is the engine's
// own look: dark translucent boxes, grey buttons, light text.
class GuiSkin {
public:
    GuiSkin();

    int fontSize = 16;  // used by every style whose fontSize is 0
    GuiStyle box, button, label, toggle, window, textField, scrollView;
    std::vector<GuiStyle> customStyles;

    // Looks a style up by name, ignoring case: "box", "button", "label", "toggle", "window", "textfield",
    // "scrollview", then the custom styles. Null when none has the name.
    GuiStyle* findStyle(std::string_view name);
    const GuiStyle* findStyle(std::string_view name) const;
    // Like findStyle, but a missing name logs an error and gives a plain label-like style.
    const GuiStyle& getStyle(std::string_view name) const;
};

}  // namespace bs
