/*
 * Gives a screen orientation a fixed name for debug lines, either one passed in or the screen's
 * current one.
 */
#include "sdk/bridge/BridgeText.h"

namespace QuorEvents {

const char* BridgeText::orientationName(bs::ScreenOrientation orientation) {
    switch (orientation) {
        case bs::ScreenOrientation::Portrait:
            return "Portrait";
        case bs::ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case bs::ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case bs::ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case bs::ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    // Reached only by a value outside the listed ones, so callers can append the result to a
    // string without a null check.
    return "Unknown";
}

const char* BridgeText::orientationName() {
    return orientationName(bs::Screen::orientation());
}

}  // namespace QuorEvents
