/*
 * Runs a bot's guns with two endless routines that share CurrentDistance: CheckDistance measures
 * it at one interval and CheckAttack reads it at another to decide whether to fire. Meanwhile
 * update refills Target and targetRigidbody whenever the target is gone, and the bot's own death
 * ends everything.
 */
#include "battle/BotAttack.h"

#include <limits>

#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

void BotAttack::fields(bs::FieldVisitor& v) {
    BaseAttack::fields(v);
    v.field("parametrsBot", parametrsBot);
    v.field("targetRigidbody", targetRigidbody);
    v.field("isAdvanceShooting", isAdvanceShooting);
}

void BotAttack::start() {
    // Damage is copied from parametrsBot once, before the routines start, so the asset reference
    // must be set by then.
    ApplyDamage();
    startRoutine(CheckDistance());
    startRoutine(CheckAttack());
}

void BotAttack::update() {
    if (Target) return;
    bs::Transform* player = FindPlayer::Find();
    Target = player ? bs::Ref<bs::GameObject>(&player->gameObject()) : nullptr;
    targetRigidbody = player ? player->gameObject().getComponent<bs::Rigidbody>() : nullptr;
}

void BotAttack::onEnable() {
    BaseHealth::OnDie.subscribe(this, &BotAttack::OnDie);
}

void BotAttack::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &BotAttack::OnDie);
}

void BotAttack::ApplyDamage() {
    Damage = parametrsBot->Damage;
}

bs::Vec3 BotAttack::ApplyDisplacementVector() const {
    if (isAdvanceShooting && targetRigidbody) return targetRigidbody->velocity();
    return bs::Vec3(0.f);
}

bs::Routine BotAttack::CheckDistance() {
    for (;;) {
        if (Target)
            CurrentDistance = bs::math::distance(Target->transform().position(), transform().position());
        co_await bs::Wait::seconds(ParametrsAttack->DelayCheckDistance);
    }
}

bs::Routine BotAttack::CheckAttack() {
    for (;;) {
        if (Target && CurrentDistance <= ParametrsAttack->DistanceToAttack) {
            co_await bs::Wait::seconds(0.1f);
            // The velocity is sampled after the short wait, so the lead matches the moment of
            // firing; the target can vanish during that wait, hence the second check of Target.
            DisplacementVector = ApplyDisplacementVector();
            if (Target) Attack(*Target, TypeTarget);
        } else if (Target) {
            BoardShip = BoardsShip::Null;
            // Infinity keeps the range test failing until CheckDistance takes a fresh measurement.
            CurrentDistance = std::numeric_limits<float>::infinity();
        }
        co_await bs::Wait::seconds(ParametrsAttack->DelayBetweenAttack);
    }
}

void BotAttack::OnDie(bs::GameObject& object) {
    // OnDie is shared by all ships, so deaths of others are filtered out by address. Only this
    // component is destroyed, and the ship's object stays.
    if (&object != &gameObject()) return;
    stopAllRoutines();
    bs::destroy(*this);
}
