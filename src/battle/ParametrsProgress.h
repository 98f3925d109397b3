#pragma once

#include <string>

#include "battle/LevelRange.h"
#include "platform/core/Asset.h"

// The levels: bots to sink and the names of the persisted level entries.
class ParametrsProgress : public bs::Asset {
public:
    int StartNumberShip = 3;
    int ChangeNumberShip = 2;
    std::string KeyCurrentLevel = "CurrentLevel";
    std::string KeyPassedLevel = "PassedLevel";
    void fields(bs::FieldVisitor& v) override;
    // Bots to sink on the level with this index; tuning values of any size saturate rather than wrap.
    int NumberShipsForLevel(int level) const {
        return LevelRange::Saturate(static_cast<long long>(StartNumberShip) +
                                    static_cast<long long>(ChangeNumberShip) * level);
    }
};
