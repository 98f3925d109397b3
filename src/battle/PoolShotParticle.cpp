/*
 * Serves muzzle flashes from a growing list, using one bit per entry to skip the busy ones. A
 * request takes in entries added to the list, tries the marked ones from the lowest index up, and
 * clones the template when none is free. A flash stays free until it is activated, so a caller
 * must activate the one it got before asking again, or it gets the same one.
 */
#include "battle/PoolShotParticle.h"

#include <bit>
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

void PoolShotParticle::markMaybeFree(std::size_t index) {
    // Index 70 lands in word 1, bit 6.
    const std::size_t word = index / 64;
    if (word >= maybeFree_.size()) maybeFree_.resize(word + 1, 0);
    maybeFree_[word] |= std::uint64_t{1} << (index % 64);
}

void PoolShotParticle::takeInNewFlashes() {
    // A shorter list means the noted indices may name other flashes, so all entries are taken in
    // afresh.
    if (shotParticle.size() < known_) {
        known_ = 0;
        maybeFree_.clear();
    }
    for (; known_ < shotParticle.size(); ++known_) {
        ShotParticle* flash = shotParticle[known_].get();
        if (!flash) continue;
        flash->pool_ = bs::Ref<PoolShotParticle>(this);
        flash->poolIndex_ = known_;
        if (flash->IsFree) markMaybeFree(known_);
    }
}

ShotParticle* PoolShotParticle::GetShotParticle() {
    takeInNewFlashes();
    for (std::size_t word = 0; word < maybeFree_.size(); ++word) {
        std::uint64_t& bits = maybeFree_[word];
        while (bits != 0) {
            const std::size_t i = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            ShotParticle* flash = i < shotParticle.size() ? shotParticle[i].get() : nullptr;
            if (flash && flash->IsFree) return flash;
            // Drops the lowest set bit: that flash is busy or gone. A busy one is marked again
            // when its time runs out.
            bits &= bits - 1;
        }
    }
    return SetShotParticle();
}

ShotParticle* PoolShotParticle::SetShotParticle() {
    if (!template_) return nullptr;
    bs::GameObject& copy = bs::instantiate(*template_, parent ? &parent->transform() : nullptr);
    copy.setName("ShotParticle_" + std::to_string(shotParticle.size()));
    ShotParticle* flash = copy.getComponent<ShotParticle>();
    // A template without the component yields no flash, and the useless copy is removed.
    if (!flash) {
        bs::destroy(copy);
        return nullptr;
    }
    shotParticle.emplace_back(flash);
    takeInNewFlashes();
    return flash;
}
