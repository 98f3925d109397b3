#pragma once

#include <string_view>

#include "platform/render/Screen.h"

namespace QuorEvents {

// How values appear in the bridges' debug lines.
class BridgeText {
public:
    static constexpr const char* boolText(bool value) { return value ? "True" : "False"; }
    static const char* orientationName(bs::ScreenOrientation orientation);
    // The screen's orientation now.
    static const char* orientationName();
};

}  // namespace QuorEvents
