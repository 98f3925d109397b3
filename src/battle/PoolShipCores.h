#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ShipCore;

// The cannon-balls of the scene: hands out a free one and grows by one when none is free.
class PoolShipCores : public bs::Component {
public:
    static bs::Ref<PoolShipCores> Instance;

    std::vector<bs::Ref<ShipCore>> shipCores;
    bs::Ref<bs::GameObject> parent;
    bs::Ref<bs::GameObject> template_;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    ShipCore* GetShipCore();
    ShipCore* SetShipCore();
    static void ApplyInstance(PoolShipCores* pool);
    void Init();
};
