#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ShotParticle;

// The muzzle flashes of the scene: hands out a free one and grows by one when none is free.
class PoolShotParticle : public bs::Component {
public:
    static bs::Ref<PoolShotParticle> Instance;

    std::vector<bs::Ref<ShotParticle>> shotParticle;
    bs::Ref<bs::GameObject> parent;
    bs::Ref<bs::GameObject> template_;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    ShotParticle* GetShotParticle();
    ShotParticle* SetShotParticle();
    static void ApplyInstance(PoolShotParticle* pool);
    void Init();
};
