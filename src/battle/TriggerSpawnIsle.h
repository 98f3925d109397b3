#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

namespace bs {
class Collider;
}

// A block of the endless world. The first time the player's ship enters its trigger volume it lays those
// of its eight neighbours that do not exist yet; the block's side is its own scale along x.
class TriggerSpawnIsle : public bs::Component {
public:
    // Raised with the centre of every new block, before the block itself is created.
    using NewBlockPositionEventHandler = bs::Event<bs::Vec3>;
    static NewBlockPositionEventHandler OnNewBlockPosition;

    bool isUse = false;
    // The block template ("template" in content).
    bs::Ref<bs::GameObject> template_;
    bs::Ref<bs::GameObject> parent;

    void fields(bs::FieldVisitor& v) override;
    void onTriggerEnter(bs::Collider& other) override;

    void CheckSpawnNewBlocks(bs::Collider& collider);
    void SpawnNewTriggerBlocks();
    void SpawnTrigger(const bs::Vec3& newPosition);
    // False when a block's trigger already lies within 0.1 of the centre.
    static bool CheckCanSpawn(const bs::Vec3& center);
};
