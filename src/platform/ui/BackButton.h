#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace bs {

// Marks a control as the way back from what is on screen (the close button of a panel, the resume
// button of a pause panel): the Escape key and a gamepad's back button press it, as the back key of a
// phone does.
class BackButton : public Component {
public:
    // Closes an open drop-down list, else presses the topmost marked control that a press at its
    // centre would reach (one hidden behind a backdrop, inactive or not interactable is skipped). True
    // when something was closed or pressed.
    static bool pressTopmost();
    // Presses the control on the first active object that has a component of the given type name (a
    // game component the engine does not know, such as a pause button), through the real hit test.
    static bool pressObjectWith(std::string_view componentType);
};

}  // namespace bs
