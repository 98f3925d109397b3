/*
 * Steers one bot ship in fixed steps: it closes in on the player, turns its side to the player
 * when in range, and sinks after death. CheckDistance runs as a routine on its own timer and
 * switches between Move and Attack, while fixedUpdate acts on the state and angle it leaves
 * behind. The death event stops that routine, so nothing here leads out of Die.
 */
#include "battle/MoveBot.h"

#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "battle/MyMathematics.h"
#include "battle/StateGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void MoveBot::fields(bs::FieldVisitor& v) {
    v.field("player", player);
    v.field("parametrsBot", parametrsBot);
    v.field("parametrsAttack", parametrsAttack);
    v.field("myRig", myRig);
    v.field("directionMove", directionMove);
    v.field("directionLookAt", directionLookAt);
    v.field("stateBot", stateBot);
    v.field("currentAngleLookAt", currentAngleLookAt);
    v.field("distanceToPlayer", distanceToPlayer);
}

void MoveBot::awake() {
    Init();
}

void MoveBot::onEnable() {
    BaseHealth::OnDie.subscribe(this, &MoveBot::OnDie);
}

void MoveBot::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &MoveBot::OnDie);
}

void MoveBot::Init() {
    myRig = getComponent<bs::Rigidbody>();
    if (!myRig) bs::Log::error("У объекта " + gameObject().name() + "нет Rigidbody!");
    startRoutine(CheckDistance());
}

// The wait comes first in the loop, so the early continue for a missing player still gives up
// control on every pass. Die matches neither branch and is left as it is.
bs::Routine MoveBot::CheckDistance() {
    for (;;) {
        co_await bs::Wait::seconds(parametrsAttack->DelayCheckDistance);
        if (!player) continue;
        distanceToPlayer = bs::math::distance(transform().position(), player->transform().position());
        if (stateBot == StatesBot::Attack && distanceToPlayer > parametrsAttack->DistanceToAttack) {
            stateBot = StatesBot::Move;
            currentAngleLookAt = 0;
        } else if (stateBot == StatesBot::Move && distanceToPlayer <= parametrsAttack->DistanceToAttack) {
            // The side is drawn once on entering Attack, so the bot holds one broadside until the
            // player leaves the range and the angle returns to 0.
            currentAngleLookAt = MyMathematics::RandomSing() > 0 ? 90.f : -90.f;
            stateBot = StatesBot::Attack;
        }
    }
}

void MoveBot::fixedUpdate() {
    if (StateGame::CurrentState != StateGame::Stats::Game) return;
    if (!player) {
        bs::Transform* found = FindPlayer::Find();
        player = found ? bs::Ref<bs::GameObject>(&found->gameObject()) : nullptr;
        return;
    }
    switch (stateBot) {
        case StatesBot::Move:
            push();
            turn();
            break;
        case StatesBot::Attack:
            turn();
            break;
        case StatesBot::Die:
            sink();
            break;
    }
}

void MoveBot::push() {
    // Only the direction is kept, so the push is as strong at 10 units from the player as at 100.
    directionMove = bs::math::normalized(player->transform().position() - transform().position());
    if (myRig) myRig->addForce(directionMove * parametrsBot->StartSpeed);
}

void MoveBot::turn() {
    const bs::Vec3 toPlayer = player->transform().position() - transform().position();
    directionLookAt = bs::math::rotate(bs::math::angleAxis(currentAngleLookAt, bs::math::kUp), toPlayer);
    bs::Transform& t = transform();
    t.setRotation(bs::math::lerp(t.rotation(),
                                              bs::math::lookRotation(directionLookAt, bs::math::kUp),
                                              2.f * bs::Time::fixedDeltaTime()));
}

void MoveBot::sink() {
    bs::Transform& t = transform();
    const bs::Vec3 p = t.position();
    if (p.y > -7.f) {
        // Moves 2.5 units a second along the ship's own down axis, so an upright hull at height 0
        // reaches -7 after about 2.8 seconds.
        t.setPosition(bs::math::lerp(p, p + t.up() * -5.f, bs::Time::fixedDeltaTime() * 0.5f));
    } else {
        bs::destroy(*this);
    }
}

void MoveBot::OnDie(bs::GameObject& object) {
    // The event is shared by all ships, so the address decides whether this bot is the one that
    // died.
    if (&object != &gameObject()) return;
    stopAllRoutines();
    if (bs::Collider* collider = getComponent<bs::Collider>()) collider->setEnabled(false);
    stateBot = StatesBot::Die;
}
