#pragma once

#include "sdk/bridge/LoggingBridge.h"

namespace QuorEvents {

// macOS: no native call; debug lines begin "Call macOS. ".
class MacBridge : public LoggingBridge {
public:
    MacBridge() : LoggingBridge(Style::MacOS) {}
};

}  // namespace QuorEvents
