/*
 * Grows the world as the player moves. A trigger entry that passes the player check leads to eight
 * neighbour centres being tried in turn; each one still free is announced through the static event
 * and then filled with a copy of the template. After that, isUse turns further entries away.
 */
#include "battle/TriggerSpawnIsle.h"

#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

TriggerSpawnIsle::NewBlockPositionEventHandler TriggerSpawnIsle::OnNewBlockPosition;

void TriggerSpawnIsle::fields(bs::FieldVisitor& v) {
    v.field("isUse", isUse);
    v.field("template", template_);
    v.field("parent", parent);
}

void TriggerSpawnIsle::onTriggerEnter(bs::Collider& other) {
    CheckSpawnNewBlocks(other);
}

void TriggerSpawnIsle::CheckSpawnNewBlocks(bs::Collider& collider) {
    if (isUse || !TypeObject::IsNeedType(collider.gameObject(), TypeObject::Types::Player)) return;
    SpawnNewTriggerBlocks();
    isUse = true;
}

void TriggerSpawnIsle::SpawnNewTriggerBlocks() {
    const float s = transform().localScale().x;
    const bs::Vec3 f = bs::math::kForward * s;
    const bs::Vec3 l = bs::math::kLeft * s;
    const bs::Vec3 p = transform().position();
    // For a block of scale 10, the four side centres lie 10 away and the four corner ones about
    // 14.1, so equal blocks meet edge to edge.
    const bs::Vec3 centres[] = {p + f, p - f, p + l, p - l, p + f + l, p + f - l, p - f + l, p - f - l};
    for (const bs::Vec3& c : centres) SpawnTrigger(c);
}

void TriggerSpawnIsle::SpawnTrigger(const bs::Vec3& newPosition) {
    if (!CheckCanSpawn(newPosition)) return;
    // Tested before the event is raised, so listeners do not hear of a block that cannot be made.
    if (!template_) {
        bs::Log::error("TriggerSpawnIsle on \"" + gameObject().name() + "\" has no block template");
        return;
    }
    OnNewBlockPosition.raise(newPosition);
    // A template that refers to itself is copied into blocks that refer to themselves, so every block can
    // lay further blocks; the name stays the template's own rather than growing a suffix per generation.
    const std::string name = template_->name();
    bs::GameObject& block = bs::instantiate(*template_, newPosition, bs::math::identity(),
                                            parent ? &parent->transform() : nullptr);
    block.setName(name);
}

bool TriggerSpawnIsle::CheckCanSpawn(const bs::Vec3& center) {
    // The probe is small because neighbours touch at their edges and a wide one would find them.
    // Colliders of other kinds are passed over, so a ship at the centre does not block the spot.
    for (bs::Collider* c : bs::Physics::overlapSphere(center, 0.1f))
        if (TypeObject::IsNeedType(c->gameObject(), TypeObject::Types::TriggetToSpawn)) return false;
    return true;
}
