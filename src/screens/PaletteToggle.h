#pragma once

#include "platform/core/Component.h"

// The settings panel's switch for the colour-blind-safe health bars: shows the stored choice on the
// Toggle of its object and stores every change the player makes.
class PaletteToggle : public bs::Component {
public:
    void onEnable() override;
    void onDisable() override;

private:
    void onToggled(bool on);
};
