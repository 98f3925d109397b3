#include "battle/BotHealth.h"

void BotHealth::fields(bs::FieldVisitor& v) {
    BaseHealth::fields(v);
    v.field("parametrsBot", parametrsBot);
}

void BotHealth::awake() {
    Init();
}

void BotHealth::Init() {
    InitBase();
    ApplyStartHealth();
}

void BotHealth::ApplyStartHealth() {
    CurrentHealth = parametrsBot->StartHealth;
    MaxHealth = parametrsBot->StartHealth;
}
