/*
 * Runs two endless routines that share Target: FindTarget fills it when it is empty, and
 * CheckAttack fires at it or clears it once it has left the zone. The death event clears it as
 * well, so the search can pick another ship. A held target is kept even when a nearer enemy comes
 * into range. Damage is set in Init from the start value and the stored upgrade level.
 */
#include "battle/PlayerAttack.h"

#include "battle/BaseHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "battle/LevelRange.h"
#include "services/PrefsHelper.h"

void PlayerAttack::fields(bs::FieldVisitor& v) {
    BaseAttack::fields(v);
    v.field("parametrsPlayer", parametrsPlayer);
    v.field("nearbyEnemies", nearbyEnemies);
}

void PlayerAttack::awake() {
    Init();
}

void PlayerAttack::onEnable() {
    BaseHealth::OnDie.subscribe(this, &PlayerAttack::OnDie);
}

void PlayerAttack::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &PlayerAttack::OnDie);
}

void PlayerAttack::Init() {
    ApplyUpgrade();
    startRoutine(FindTarget());
    startRoutine(CheckAttack());
}

void PlayerAttack::ApplyUpgrade() {
    // The sum is made in long long, so a large bonus reaches Saturate instead of overflowing int.
    Damage = LevelRange::Saturate(static_cast<long long>(parametrsPlayer->StartDamage) + ValueUpgrade());
}

int PlayerAttack::ValueUpgrade() const {
    const int level = LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel);
    const float percent = static_cast<float>(parametrsPlayer->PercentUpgrade) / 100.f;
    // Start damage 10 at 20 percent and level 3 gives a bonus of 6, so 16 in all.
    return LevelRange::Saturate(
        static_cast<double>(percent * static_cast<float>(parametrsPlayer->StartDamage) * static_cast<float>(level)));
}

float PlayerAttack::AngleToBot(const bs::Vec3& position) const {
    return bs::math::angle(position - transform().position(), transform().forward());
}

bool PlayerAttack::IsAttackZone(const bs::Vec3& position) const {
    const float a = AngleToBot(position);
    // With AngleAttack 30 the zone spans 30 to 150 degrees off the bow. The angle is unsigned, so
    // one test covers both sides and leaves out bow and stern.
    return a >= ParametrsAttack->AngleAttack && a <= 180.f - ParametrsAttack->AngleAttack &&
           bs::math::distance(transform().position(), position) <= ParametrsAttack->DistanceToAttack;
}

bs::Routine PlayerAttack::FindTarget() {
    for (;;) {
        if (!Target) {
            nearbyEnemies.clear();
            const bs::Vec3 self = transform().position();
            for (bs::Collider* c : bs::Physics::overlapSphere(self, ParametrsAttack->DistanceToAttack)) {
                bs::GameObject& candidate = c->gameObject();
                // The sphere query goes by colliders, so the zone test then checks the ship's own
                // position for range and angle.
                if (TypeObject::IsNeedType(candidate, TypeTarget) &&
                    IsAttackZone(candidate.transform().position()))
                    nearbyEnemies.emplace_back(candidate);
            }
            float best = 0.f;
            for (const bs::Ref<bs::GameObject>& enemy : nearbyEnemies) {
                const float d = bs::math::distance(self, enemy->transform().position());
                // An empty Target takes the first enemy whatever its distance, so the starting 0
                // in best is never compared.
                if (!Target || d < best) {
                    Target = enemy;
                    best = d;
                }
            }
        }
        co_await bs::Wait::seconds(parametrsPlayer->DelayCheckTarget);
    }
}

bs::Routine PlayerAttack::CheckAttack() {
    for (;;) {
        if (Target) {
            co_await bs::Wait::seconds(0.1f);
            // The target may have died during the wait, so it is tested again before use.
            if (Target) {
                if (IsAttackZone(Target->transform().position())) {
                    Attack(*Target, TypeTarget);
                    BoardShip = BoardsShip::Null;
                } else {
                    Target.reset();
                }
            }
        }
        co_await bs::Wait::seconds(ParametrsAttack->DelayBetweenAttack);
    }
}

void PlayerAttack::OnDie(bs::GameObject& object) {
    if (Target && Target.get() == &object) Target.reset();
}
