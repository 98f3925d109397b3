#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

// What every spawner shares: the templates it copies, the parent of the copies and the list of the
// copies it still counts.
class BaseSpawn : public bs::Component {
public:
    bs::Ref<bs::GameObject> Player;
    std::vector<bs::Ref<bs::GameObject>> Templates;
    bs::Ref<bs::GameObject> Parent;
    std::vector<bs::Ref<bs::GameObject>> SpawnObjects;
    int Count = 0;

    void fields(bs::FieldVisitor& v) override;
    void update() override;

    // Copies a randomly picked template to the point, names it name_Count and counts it. Null (with an
    // error line) when the spawner has no usable template.
    bs::GameObject* Spawn(const bs::Vec3& pointToSpawn, const std::string& name, bool isRandomRotation);
    // A point whose offsets from the centre along x and z each lie in [minDistance, maxDistance) in
    // size, with a random sign; the centre's height is kept.
    static bs::Vec3 RandomPosition(int minDistance, int maxDistance, const bs::Vec3& vectorCenterPosition);
};
