/*
 * Runs an endless routine that tops up the bots near the player, while DeleteBot takes the dead
 * ones out of SpawnObjects. The length of that list is the count compared with maxNumber, so each
 * death makes room for a new bot. With no room or no player, the routine checks again every
 * delaySpawn seconds.
 */
#include "battle/SpawnBots.h"

#include <algorithm>

#include "battle/BaseHealth.h"
#include "battle/TypeObject.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void SpawnBots::fields(bs::FieldVisitor& v) {
    BaseSpawn::fields(v);
    v.field("maxNumber", maxNumber);
    v.field("distanceToSpawn", distanceToSpawn);
    v.field("delaySpawn", delaySpawn);
}

void SpawnBots::start() {
    startRoutine(SpawnBot());
}

void SpawnBots::onEnable() {
    BaseHealth::OnDie.subscribe(this, &SpawnBots::DeleteBot);
}

void SpawnBots::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &SpawnBots::DeleteBot);
}

bool SpawnBots::isCanSpawn() const {
    // The size is cast to int so that a negative maxNumber compares as negative and simply allows
    // no bots.
    return static_cast<int>(SpawnObjects.size()) < maxNumber && static_cast<bool>(Player);
}

bool SpawnBots::CheckCanSpawn(const bs::Vec3& center) {
    for (bs::Collider* c : bs::Physics::overlapSphere(center, 1.f))
        if (TypeObject::IsNeedType(c->gameObject(), TypeObject::Types::Isle)) return false;
    return true;
}

// Hears the death of any ship; one that is not in the list, such as the player's, changes nothing.
void SpawnBots::DeleteBot(bs::GameObject& object) {
    auto it = std::find_if(SpawnObjects.begin(), SpawnObjects.end(),
                           [&object](const bs::Ref<bs::GameObject>& r) { return r.get() == &object; });
    if (it != SpawnObjects.end()) SpawnObjects.erase(it);
}

bs::Routine SpawnBots::SpawnBot() {
    co_await bs::Wait::seconds(START_DELAY_SPAWN);
    while (true) {
        if (!isCanSpawn()) {
            co_await bs::Wait::seconds(delaySpawn);
            continue;
        }
        // Redraws do not look at the count again; a player that has meanwhile gone sends the routine
        // back to the check instead of drawing around nothing.
        while (Player) {
            const bs::Vec3 center =
                RandomPosition(distanceToSpawn, 2 * distanceToSpawn, Player->transform().position());
            if (CheckCanSpawn(center)) {
                Spawn(center, "Bot", false);
                // Spacing applies after each success too: with the defaults, the tenth bot appears
                // 9 seconds after the first at the earliest.
                co_await bs::Wait::seconds(delaySpawn);
                break;
            }
            // A point on an island is redrawn after a short wait, so a crowded area costs one
            // overlap test per try instead of a loop within one frame.
            co_await bs::Wait::seconds(0.1f);
        }
    }
}

void SpawnBots::BaseSpawnBot() {
    startRoutine(SpawnBot());
}
