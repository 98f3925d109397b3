/*
 * Lends out muzzle flashes by their IsFree mark, which is read but not changed here, so a flash
 * counts as taken only once other code says so. When the search finds none, the template is copied
 * under the optional parent and the copy is listed for reuse. Instance points at the pool that
 * woke last.
 */
#include "battle/PoolShotParticle.h"

#include <string>

#include "battle/ShotParticle.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Singleton.h"

bs::Ref<PoolShotParticle> PoolShotParticle::Instance;

void PoolShotParticle::fields(bs::FieldVisitor& v) {
    v.field("shotParticle", shotParticle);
    v.field("parent", parent);
    v.field("template", template_);
}

void PoolShotParticle::awake() {
    Init();
}

void PoolShotParticle::onDestroy() {
    bs::releaseInstance(Instance, *this);
}

void PoolShotParticle::Init() {
    ApplyInstance(this);
}

void PoolShotParticle::ApplyInstance(PoolShotParticle* pool) {
    Instance = bs::Ref<PoolShotParticle>(pool);
}

// Null means that no flash was free and no usable copy could be made, so callers need to check the
// result.
ShotParticle* PoolShotParticle::GetShotParticle() {
    for (const bs::Ref<ShotParticle>& flash : shotParticle)
        if (flash && flash->IsFree) return flash.get();
    return SetShotParticle();
}

ShotParticle* PoolShotParticle::SetShotParticle() {
    if (!template_) return nullptr;
    bs::GameObject& copy = bs::instantiate(*template_, parent ? &parent->transform() : nullptr);
    copy.setName("ShotParticle_" + std::to_string(shotParticle.size()));
    ShotParticle* flash = copy.getComponent<ShotParticle>();
    // This check comes before the list is touched, so a template without ShotParticle leaves no
    // empty entry behind.
    if (!flash) {
        bs::destroy(copy);
        return nullptr;
    }
    shotParticle.emplace_back(flash);
    return flash;
}
