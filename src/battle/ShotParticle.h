#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class ParticleSystem;
}
class PoolShotParticle;

// A muzzle flash: the particle effects of its object, shown at a gun for a fixed time.
class ShotParticle : public bs::Component {
public:
    float delayDeactive = 1;
    std::vector<bs::Ref<bs::ParticleSystem>> particles;
    bool IsFree = true;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;

    void ActiveParticles(const bs::Vec3& newPosition);
    void Init();

private:
    friend class PoolShotParticle;
    bs::Routine deactivateLater();

    // The pool that lists this flash and its place there, told when the flash is free again.
    bs::Ref<PoolShotParticle> pool_;
    std::size_t poolIndex_ = 0;
};
