#pragma once

#include "battle/BaseSpawn.h"

// Lays one water tile at sea level under every new block.
class SpawnWater : public BaseSpawn {
public:
    void onEnable() override;
    void onDisable() override;
    void OnNewBlockPosition(bs::Vec3 newPosition);
};
