#pragma once

#include "battle/BaseHealth.h"
#include "battle/ParametrsPlayer.h"
#include "platform/core/Fields.h"

// The player's ship: its health grows with the upgrade level.
class PlayerHealth : public BaseHealth {
public:
    bs::AssetRef<ParametrsPlayer> parametrsPlayer;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;

    void Init();
    void ApplyUpgrade();
    int ValueUpgrade() const;
};
