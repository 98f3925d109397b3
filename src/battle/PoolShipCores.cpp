/*
 * Searches the list in order, so the earliest free cannon-ball is reused first, and a copy made on
 * demand joins the list for later calls. Entries are not removed here, so the list does not shrink
 * after a busy moment. Callers reach the pool through Instance, which is set in awake.
 */
#include "battle/PoolShipCores.h"

#include <string>

#include "battle/ShipCore.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Singleton.h"

bs::Ref<PoolShipCores> PoolShipCores::Instance;

void PoolShipCores::fields(bs::FieldVisitor& v) {
    v.field("shipCores", shipCores);
    v.field("parent", parent);
    // The member ends in an underscore because template is a C++ keyword; the field itself keeps
    // the plain name.
    v.field("template", template_);
}

void PoolShipCores::awake() {
    Init();
}

void PoolShipCores::onDestroy() {
    bs::releaseInstance(Instance, *this);
}

void PoolShipCores::Init() {
    ApplyInstance(this);
}

void PoolShipCores::ApplyInstance(PoolShipCores* pool) {
    Instance = bs::Ref<PoolShipCores>(pool);
}

ShipCore* PoolShipCores::GetShipCore() {
    for (const bs::Ref<ShipCore>& core : shipCores)
        if (core && core->IsFree) return core.get();
    return SetShipCore();
}

ShipCore* PoolShipCores::SetShipCore() {
    if (!template_) return nullptr;
    bs::GameObject& copy = bs::instantiate(*template_, parent ? &parent->transform() : nullptr);
    // The size is read before the copy is added, so an empty list gives ShipCore_0 and the next
    // copy is ShipCore_1.
    copy.setName("ShipCore_" + std::to_string(shipCores.size()));
    ShipCore* core = copy.getComponent<ShipCore>();
    if (!core) {
        bs::destroy(copy);
        return nullptr;
    }
    shipCores.emplace_back(core);
    return core;
}
