#pragma once

#include <vector>

#include "battle/ParametrsPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

// Places the player's ship model that belongs to the upgrade level when the scene starts.
class SpawnPlayer : public bs::Component {
public:
    std::vector<bs::Ref<bs::GameObject>> templates;
    bs::AssetRef<ParametrsPlayer> parametrsPlayer;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;

    void Spawn();
    // Index of the model for an upgrade level among `count` models.
    static int ModelIndex(int level, int intervalNewModel, int count);
};
