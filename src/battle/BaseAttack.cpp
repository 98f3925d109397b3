/*
 * Picks the side of the ship that fires and launches one volley from it. Attack() is the entry: it
 * checks the game state and the pools, has CheckBoard() choose a side if none is set, and passes
 * that side's guns to SpawnShipCore(). ballsLaunched_ links the two, being zeroed before the spawn
 * and read after it to decide whether the volley counts.
 */
#include "battle/BaseAttack.h"

#include "battle/PoolShipCores.h"
#include "battle/PoolShotParticle.h"
#include "battle/ShipCore.h"
#include "battle/ShotParticle.h"
#include "battle/StateGame.h"
#include "services/SoundPlayer.h"

namespace {

// Distance from the target to the first gun of a side; a side without guns is never the nearer one.
float firstGunDistance(const std::vector<bs::Ref<bs::GameObject>>& guns, const bs::Vec3& target) {
    if (guns.empty() || !guns.front()) return std::numeric_limits<float>::infinity();
    return bs::math::distance(guns.front()->transform().position(), target);
}

}  // namespace

BaseAttack::VolleyEventHandler BaseAttack::OnVolley;

void BaseAttack::fields(bs::FieldVisitor& v) {
    v.field("TypeTarget", TypeTarget);
    v.field("Target", Target);
    v.field("Damage", Damage);
    v.field("ParametrsAttack", ParametrsAttack);
    v.field("GunsLeft", GunsLeft);
    v.field("GunsRight", GunsRight);
    v.field("CurrentDistance", CurrentDistance);
    v.field("DisplacementVector", DisplacementVector);
    v.field("BoardShip", BoardShip);
    v.field("shipCore", shipCore);
    v.field("shotParticle", shotParticle);
}

void BaseAttack::CheckBoard() {
    // Without a target the previous side stays as it was.
    if (!Target) return;
    const bs::Vec3 target = Target->transform().position();
    const float dLeft = firstGunDistance(GunsLeft, target);
    const float dRight = firstGunDistance(GunsRight, target);
    // A tie goes to the left: guns at 12 and 12 give Left, and so do two sides without guns, since
    // both distances are infinite.
    BoardShip = dLeft <= dRight ? BoardsShip::Left : BoardsShip::Right;
}

void BaseAttack::Attack(bs::GameObject& target, TypeObject::Types typeTarget) {
    if (StateGame::CurrentState != StateGame::Stats::Game) return;
    // A volley needs both pools; without them the step does nothing and the next volley tries again.
    if (!PoolShipCores::Instance || !PoolShotParticle::Instance) return;
    // A side already chosen is kept from volley to volley. The check measures to the Target field,
    // not to the argument, so BoardShip can still be Null afterwards.
    if (BoardShip == BoardsShip::Null) CheckBoard();
    if (BoardShip == BoardsShip::Null) return;
    ballsLaunched_ = 0;
    SpawnShipCore(BoardShip == BoardsShip::Right ? GunsRight : GunsLeft, target, typeTarget);
    if (SoundPlayer::Instance) SoundPlayer::Instance->Play("shoot", 0.3f);
    // Observers hear only of volleys with a ball in them: if the pool yields none for any gun,
    // neither the count nor the event follows.
    if (ballsLaunched_ > 0) {
        ++volleysFired;
        OnVolley.raise(*this);
    }
}

void BaseAttack::SpawnShipCore(const std::vector<bs::Ref<bs::GameObject>>& guns, bs::GameObject& target,
                               TypeObject::Types typeTarget) {
    // All guns share this one aim point, so their shots converge on it.
    const bs::Vec3 aim = target.transform().position() + DisplacementVector;
    for (const bs::Ref<bs::GameObject>& gun : guns) {
        if (!gun) continue;
        const bs::Vec3 muzzle = gun->transform().position();
        // The shipCore and shotParticle fields are overwritten for each gun and end up holding
        // what the last usable gun received.
        shipCore = PoolShipCores::Instance ? PoolShipCores::Instance->GetShipCore() : nullptr;
        if (shipCore) {
            shipCore->Active(muzzle, aim, Damage, typeTarget);
            ++ballsLaunched_;
        }
        shotParticle = PoolShotParticle::Instance ? PoolShotParticle::Instance->GetShotParticle() : nullptr;
        if (shotParticle) shotParticle->ActiveParticles(muzzle);
    }
}
