/*
 * Eases the camera in fixed steps towards the player's ship plus an offset, and spends the steps
 * without a known ship on searching for one.
 */
#include "battle/MoveCamera.h"

#include "battle/FindPlayer.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"

void MoveCamera::fields(bs::FieldVisitor& v) {
    v.field("player", player);
    v.field("speed", speed);
    v.field("isApplyCurrentCameraPosition", isApplyCurrentCameraPosition);
    v.field("offsetPosition", offsetPosition);
    v.field("isLookAt", isLookAt);
    v.field("offsetLookAt", offsetLookAt);
}

void MoveCamera::awake() {
    Init();
}

void MoveCamera::Init() {
    // The world position itself becomes the offset, which keeps the view set up in the scene when
    // the ship starts at the origin.
    if (isApplyCurrentCameraPosition) offsetPosition = transform().position();
}

void MoveCamera::fixedUpdate() {
    if (!player) {
        bs::Transform* found = FindPlayer::Find();
        player = found ? bs::Ref<bs::GameObject>(&found->gameObject()) : nullptr;
        return;
    }
    bs::Transform& t = transform();
    const bs::Vec3 ship = player->transform().position();
    // At speed 5 and a step of 0.02 s the camera covers a tenth of the remaining gap, so it slows
    // down as it closes in.
    t.setPosition(bs::math::lerp(t.position(), ship + offsetPosition, bs::Time::fixedDeltaTime() * speed));
    if (isLookAt) t.lookAt(ship + offsetLookAt, bs::math::kUp);
}

void MoveCamera::Zoom() {}
