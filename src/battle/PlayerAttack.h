#pragma once

#include <vector>

#include "battle/BaseAttack.h"
#include "battle/ParametrsPlayer.h"

// The player's guns: picks the nearest enemy abeam and in range, and fires a broadside at it.
class PlayerAttack : public BaseAttack {
public:
    bs::AssetRef<ParametrsPlayer> parametrsPlayer;
    std::vector<bs::Ref<bs::GameObject>> nearbyEnemies;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Init();
    void ApplyUpgrade();
    int ValueUpgrade() const;
    // Unsigned angle in degrees between the bow and the direction to the point.
    float AngleToBot(const bs::Vec3& position) const;
    bool IsAttackZone(const bs::Vec3& position) const;
    bs::Routine CheckAttack();
    bs::Routine FindTarget();
    void OnDie(bs::GameObject& object);
};
