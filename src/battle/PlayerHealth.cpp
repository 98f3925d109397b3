#include "battle/PlayerHealth.h"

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
    ApplyUpgrade();
}

void PlayerHealth::ApplyUpgrade() {
    MaxHealth = parametrsPlayer->StartHealth + ValueUpgrade();
    CurrentHealth = MaxHealth;
}

int PlayerHealth::ValueUpgrade() const {
    const int level = PrefsHelper::GetInt(parametrsPlayer->KeyLevel, 0);
    const float percent = static_cast<float>(parametrsPlayer->PercentUpgrade) / 100.f;
    return static_cast<int>(percent * static_cast<float>(parametrsPlayer->StartHealth) *
                            static_cast<float>(level));
}
