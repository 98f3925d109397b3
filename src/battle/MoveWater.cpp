/*
 * Eases the surface towards the player's x and z in fixed steps, in parent or world coordinates,
 * once a search has found the player.
 */
#include "battle/MoveWater.h"

#include "battle/FindPlayer.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"

void MoveWater::fields(bs::FieldVisitor& v) {
    v.field("player", player);
    v.field("speed", speed);
    v.field("isLocalTransform", isLocalTransform);
}

void MoveWater::fixedUpdate() {
    if (!player) {
        if (bs::Transform* found = FindPlayer::Find()) player = bs::Ref<bs::GameObject>(&found->gameObject());
        return;
    }
    const float t = bs::Time::fixedDeltaTime() * speed;
    bs::Transform& tr = transform();
    const bs::Vec3 shipWorld = player->transform().position();
    if (isLocalTransform) {
        // The ship's position must be in the same space as localPosition; without a parent, local
        // and world space are the same.
        const bs::Vec3 ship = tr.parent() ? tr.parent()->inverseTransformPoint(shipWorld) : shipWorld;
        const bs::Vec3 here = tr.localPosition();
        // Reusing here.y means a ship that bobs or sinks does not drag the water up or down with
        // it.
        tr.setLocalPosition(bs::math::lerp(here, bs::Vec3(ship.x, here.y, ship.z), t));
    } else {
        const bs::Vec3 here = tr.position();
        tr.setPosition(bs::math::lerp(here, bs::Vec3(shipWorld.x, here.y, shipWorld.z), t));
    }
}
