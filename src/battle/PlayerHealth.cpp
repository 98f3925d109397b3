/*
 * Sets the player's maximum health to the start value plus a share of it per stored upgrade level,
 * then fills current health to that maximum.
 */
#include "battle/PlayerHealth.h"

#include "battle/LevelRange.h"
#include "services/PrefsHelper.h"

void PlayerHealth::fields(bs::FieldVisitor& v) {
    BaseHealth::fields(v);
    v.field("parametrsPlayer", parametrsPlayer);
}

void PlayerHealth::awake() {
    Init();
}

void PlayerHealth::Init() {
    InitBase();
    // Runs after InitBase so that the upgraded values are the ones that remain.
    ApplyUpgrade();
}

void PlayerHealth::ApplyUpgrade() {
    MaxHealth = LevelRange::Saturate(static_cast<long long>(parametrsPlayer->StartHealth) + ValueUpgrade());
    CurrentHealth = MaxHealth;
}

int PlayerHealth::ValueUpgrade() const {
    const int level = LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel);
    const float percent = static_cast<float>(parametrsPlayer->PercentUpgrade) / 100.f;
    // Start health 100 at 20 percent and level 3 gives a bonus of 60, so 160 in all.
    return LevelRange::Saturate(
        static_cast<double>(percent * static_cast<float>(parametrsPlayer->StartHealth) * static_cast<float>(level)));
}
