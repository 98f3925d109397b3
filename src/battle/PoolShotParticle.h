#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ShotParticle;

// The muzzle flashes of the scene: hands out the first free one of `shotParticle` and grows by one when
// none is free. Flashes are only ever added at the end of the list, each once. They tell the pool when
// they are free again, so a free one is found without walking past all the busy ones.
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

private:
    friend class ShotParticle;
    // Entries from `known_` on are new to the pool: it takes them in and notes which are free.
    void takeInNewFlashes();
    void markMaybeFree(std::size_t index);

    // A bit for each entry of shotParticle that may be free. Every free entry has its bit; a set bit
    // is checked before its flash is handed out and cleared if the flash has been taken since.
    std::vector<std::uint64_t> maybeFree_;
    std::size_t known_ = 0;
};
