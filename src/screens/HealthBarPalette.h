#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

class InterfaceCharacter;

// Recolours the battle's health bars when the player has chosen the colour-blind-safe palette: the
// player's bar and the bots' bars then differ in hue and brightness, not in red against green. With the
// standard palette the bars keep the colours their template gives them.
class HealthBarPalette : public bs::Component {
public:
    bs::Color safePlayer{0.f, 0.447f, 0.698f, 1.f};
    bs::Color safeBot{0.902f, 0.624f, 0.f, 1.f};

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Puts every bar of the pool in the current palette, also those already following a ship.
    void apply();

private:
    struct Standard {
        bs::Ref<InterfaceCharacter> bar;
        bs::Color player, bot;
    };
    void onChanged();
    Standard& standardOf(InterfaceCharacter& bar);

    std::vector<Standard> standards_;
    int palette_ = 0;
    std::size_t seen_ = 0;
};
