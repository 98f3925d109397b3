#pragma once

#include "platform/core/Component.h"

// Over a finished match: "Victory!" or "Defeat" with "Press Enter to play again" below, on a dim band
// across the middle of the screen.
class MatchOverlay : public bs::Component {
public:
    void onGui() override;
    // The heading to show, or null while the match goes on.
    static const char* heading();
};
