/*
 * While enabled, lays a piece of water at each block position announced by TriggerSpawnIsle, at
 * height 0 whatever height the event carries.
 */
#include "battle/SpawnWater.h"

#include "battle/TriggerSpawnIsle.h"

void SpawnWater::onEnable() {
    TriggerSpawnIsle::OnNewBlockPosition.subscribe(this, &SpawnWater::OnNewBlockPosition);
}

void SpawnWater::onDisable() {
    TriggerSpawnIsle::OnNewBlockPosition.unsubscribe(this, &SpawnWater::OnNewBlockPosition);
}

void SpawnWater::OnNewBlockPosition(bs::Vec3 newPosition) {
    Spawn(bs::Vec3(newPosition.x, 0.f, newPosition.z), "Water", false);
}
