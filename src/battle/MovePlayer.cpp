/*
 * Turns the input axes into a force on the rigidbody and a gradual turn of the ship. The force
 * factor is worked out when Init runs at awake, from the start speed and the stored upgrade level.
 * A level stored later changes it only when ApplyUpgrade runs again.
 */
#include "battle/MovePlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "battle/LevelRange.h"
#include "services/PrefsHelper.h"

void MovePlayer::fields(bs::FieldVisitor& v) {
    v.field("parametrsPlayer", parametrsPlayer);
    v.field("myRig", myRig);
    v.field("direction", direction);
    v.field("speedPlayer", speedPlayer);
}

void MovePlayer::awake() {
    Init();
}

void MovePlayer::Init() {
    myRig = getComponent<bs::Rigidbody>();
    if (!myRig) bs::Log::error("У объекта " + gameObject().name() + "нет Rigidbody!");
    ApplyUpgrade();
}

void MovePlayer::ApplyUpgrade() {
    speedPlayer = parametrsPlayer->StartSpeed + ValueUpgrade();
}

float MovePlayer::ValueUpgrade() const {
    const int level = LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel);
    const float percent = static_cast<float>(parametrsPlayer->PercentUpgrade) / 100.f;
    // The bonus grows in a straight line and keeps its fraction: start 10, 20 percent and level 3
    // give 6, so a speed of 16.
    return parametrsPlayer->StartSpeed * percent * static_cast<float>(level);
}

void MovePlayer::fixedUpdate() {
    direction = bs::Vec3(bs::Input::getAxis("Horizontal"), 0.f, bs::Input::getAxis("Vertical"));
    if (myRig) myRig->addForce(direction * speedPlayer);
    // A zero vector gives no heading to look along, so the ship keeps its rotation while there is
    // no input.
    if (direction == bs::Vec3(0.f)) return;
    bs::Transform& t = transform();
    t.setRotation(bs::math::lerp(t.rotation(), bs::math::lookRotation(direction, bs::math::kUp),
                                              2.f * bs::Time::fixedDeltaTime()));
}
