/*
 * Groups the tuning values from which the ship's speed, damage and health upgrades are computed.
 */
#pragma once

#include <string>

#include "platform/core/Asset.h"

// The player's ship and its upgrades.
class ParametrsPlayer : public bs::Asset {
public:
    float StartSpeed = 10;
    int StartHealth = 100;
    int StartDamage = 10;
    // Percent of the start value added per level, without compounding: health 100 gains 20 each
    // level.
    int PercentUpgrade = 20;
    std::string KeyLevel = "LevelPlayer";
    float DelayCheckTarget = 0.1f;
    int IntervalNewModel = 5;
    int PriceFirstUpgrade = 100;
    int PriceNextUpgrade = 150;
    void fields(bs::FieldVisitor& v) override;
};
