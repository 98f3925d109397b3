#pragma once

#include "battle/BaseSpawn.h"

// Keeps up to maxNumber bots around the player, spawned one after another in a square ring at
// distanceToSpawn to twice that along each axis, never on top of an island.
class SpawnBots : public BaseSpawn {
public:
    int maxNumber = 10;
    int distanceToSpawn = 150;
    float delaySpawn = 1.f;
    static constexpr float START_DELAY_SPAWN = 0.f;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    bool isCanSpawn() const;
    // False when an island collider lies within 1 unit of the centre.
    static bool CheckCanSpawn(const bs::Vec3& center);
    void DeleteBot(bs::GameObject& object);
    bs::Routine SpawnBot();
    void BaseSpawnBot();
};
