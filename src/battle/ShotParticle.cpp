/*
 * Shows a muzzle flash at a given point, then hides it after delayDeactive seconds and reports it
 * free to its pool.
 */
#include "battle/ShotParticle.h"

#include "battle/PoolShotParticle.h"
#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"

void ShotParticle::fields(bs::FieldVisitor& v) {
    v.field("delayDeactive", delayDeactive);
    v.field("particles", particles);
    v.field("IsFree", IsFree);
}

void ShotParticle::awake() {
    Init();
}

void ShotParticle::Init() {
    particles.clear();
    for (bs::ParticleSystem* p : gameObject().getComponentsInChildren<bs::ParticleSystem>(true))
        particles.emplace_back(p);
}

// With three effects the loop starts the first two. Writing i + 1 < size keeps an empty list from
// wrapping round, as size - 1 would.
void ShotParticle::ActiveParticles(const bs::Vec3& newPosition) {
    transform().setPosition(newPosition);
    IsFree = false;
    // The last effect is left to the ones above it: playing an effect also plays those nested below it.
    for (std::size_t i = 0; i + 1 < particles.size(); ++i)
        if (particles[i]) particles[i]->play();
    gameObject().setActive(true);
    startRoutine(deactivateLater());
}

bs::Routine ShotParticle::deactivateLater() {
    co_await bs::Wait::seconds(delayDeactive);
    IsFree = true;
    // The pool may have dropped this flash's bit while it was busy, so it must be set again for
    // the flash to be found.
    if (PoolShotParticle* pool = pool_.get()) pool->markMaybeFree(poolIndex_);
    gameObject().setActive(false);
}
