#pragma once

#include <functional>
#include <string>

#include "platform/gui/GuiRect.h"

namespace Countora::UI {

// One button of a debug-menu folder.
struct GUIButton {
    bs::GuiRect rect;
    std::string text;
    std::function<void()> click;
};

}  // namespace Countora::UI
