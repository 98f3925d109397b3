#pragma once

#include "platform/core/Asset.h"

// The flight of a cannon-ball.
class ParametrsShipCore : public bs::Asset {
public:
    float Speed = 1;
    float Height = 1;
    float Scatter = 2;
    void fields(bs::FieldVisitor& v) override;
};
