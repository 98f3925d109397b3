#pragma once

#include "sdk/bridge/SilentBridge.h"

namespace QuorEvents {

// Declared for the platform's build; it has no behaviour in this one.
class iOSBridge : public SilentBridge {
public:
    static constexpr const char* AD_DISABLED_MESSAGE_HANDLER = "AdDisabledMessageHandler";
    static constexpr const char* AD_ENABLED_MESSAGE_HANDLER = "AdEnabledMessageHandler";
    static constexpr const char* ON_CROSS_CLICKED = "onCrossClicked";
};

}  // namespace QuorEvents
