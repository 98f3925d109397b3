#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"

// The battle screen's pause button: "OnPause" pauses the match (time stops, the overlays follow).
class ButtonPause : public bs::Component {
public:
    bool receiveMessage(std::string_view method, const std::string& argument) override;
    void OnPause();
};
