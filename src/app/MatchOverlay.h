#pragma once

#include "platform/core/Component.h"

// Over a finished battle: "Victory!" or "Defeat" on a dim band across the middle of the screen, with
// a "Menu" button (or Enter) that returns to the menu through the scene loader; only over a battle
// scene without the win and lose panels of the screens.
class MatchOverlay : public bs::Component {
public:
    void onGui() override;
    // The heading to show, or null while the match goes on or outside a battle.
    static const char* heading();
};
