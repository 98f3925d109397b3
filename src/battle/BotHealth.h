#pragma once

#include "battle/BaseHealth.h"
#include "battle/ParametrsBot.h"
#include "platform/core/Fields.h"

// A bot ship: every bot starts with the same health, whatever the level.
class BotHealth : public BaseHealth {
public:
    bs::AssetRef<ParametrsBot> parametrsBot;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;

    void Init();
    void ApplyStartHealth();
};
