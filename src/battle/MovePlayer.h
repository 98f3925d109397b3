#pragma once

#include "battle/ParametrsPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {
class Rigidbody;
}

// Drives the player's ship with a force along the stick's direction in world axes and turns its bow
// towards that direction.
class MovePlayer : public bs::Component {
public:
    bs::AssetRef<ParametrsPlayer> parametrsPlayer;
    bs::Ref<bs::Rigidbody> myRig;
    bs::Vec3 direction{0.f};
    float speedPlayer = 0;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void fixedUpdate() override;

    void Init();
    void ApplyUpgrade();
    float ValueUpgrade() const;
};
