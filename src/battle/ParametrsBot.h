#pragma once

#include "platform/core/Asset.h"

// The bot ships: movement force factor, health, damage and the score of each bot kind.
class ParametrsBot : public bs::Asset {
public:
    float StartSpeed = 10;
    int StartHealth = 100;
    int Damage = 10;
    int Bot0 = 25;
    int Bot1 = 35;
    int Bot2 = 50;
    void fields(bs::FieldVisitor& v) override;
};
