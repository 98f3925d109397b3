#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// A water surface that glides after the player's ship on the water plane, keeping its own height.
class MoveWater : public bs::Component {
public:
    bs::Ref<bs::GameObject> player;
    float speed = 5.f;
    // Follow in the parent's coordinates rather than in world coordinates.
    bool isLocalTransform = false;

    void fields(bs::FieldVisitor& v) override;
    void fixedUpdate() override;
};
