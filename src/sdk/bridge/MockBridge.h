#pragma once

#include "sdk/bridge/SilentBridge.h"

namespace QuorEvents {

// A bridge for builds with no plugin: nothing is sent, and IsAdDisabled answers isAdDisabledResult.
class MockBridge : public SilentBridge {
public:
    bool isAdDisabledResult = false;

    bool IsAdDisabled() override { return isAdDisabledResult; }
};

}  // namespace QuorEvents
