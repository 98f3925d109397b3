#pragma once

#include "platform/core/Asset.h"

// The attack behaviour of one kind of ship (the player's ship and the bots use separate records).
class ParametrsAttack : public bs::Asset {
public:
    float DistanceToAttack = 60;
    float DelayBetweenAttack = 1;
    float DelayCheckDistance = 0.1f;
    float AngleAttack = 30;
    void fields(bs::FieldVisitor& v) override;
};
