#pragma once

#include <functional>
#include <string>

#include "platform/gui/GuiRect.h"

namespace QuorEvents::UI {

// One button of a debug-menu page: where it sits, what it says and what it does (may be nothing).
class GUIButton {
public:
    bs::GuiRect rect;
    std::string text;
    std::function<void()> click;
};

}  // namespace QuorEvents::UI
