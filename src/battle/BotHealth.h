#pragma once

#include <vector>

#include "battle/BaseHealth.h"
#include "battle/ParametrsBot.h"
#include "platform/core/Fields.h"

// A bot ship: every bot starts with the same health, whatever the level.
class BotHealth : public BaseHealth {
public:
    bs::AssetRef<ParametrsBot> parametrsBot;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // The enabled bots in the order of a walk over the world (by when their objects were made), kept up
    // as they are enabled and disabled so per-frame code need not visit every object.
    static const std::vector<BotHealth*>& enabledBots();

    void Init();
    void ApplyStartHealth();
};
