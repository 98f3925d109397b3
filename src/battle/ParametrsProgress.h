#pragma once

#include <string>

#include "platform/core/Asset.h"

// The levels: bots to sink and the names of the persisted level entries.
class ParametrsProgress : public bs::Asset {
public:
    int StartNumberShip = 3;
    int ChangeNumberShip = 2;
    std::string KeyCurrentLevel = "CurrentLevel";
    std::string KeyPassedLevel = "PassedLevel";
    void fields(bs::FieldVisitor& v) override;
    // Bots to sink on the level with this index.
    int NumberShipsForLevel(int level) const { return StartNumberShip + ChangeNumberShip * level; }
};
