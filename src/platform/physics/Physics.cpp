/*
 * Forwards static physics calls to the current engine's PhysicsModule, so callers need no module
 * pointer. Without an engine or module, queries find nothing and syncing does nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace bs {

std::vector<Collider*> Physics::overlapSphere(const Vec3& centre, float radius) {
    PhysicsModule* m = PhysicsModule::find();
    if (!m) return {};
    // The module syncs transforms first, so objects moved this frame are found where they now
    // stand.
    return m->overlapSphere(centre, radius);
}

void Physics::syncTransforms() {
    if (PhysicsModule* m = PhysicsModule::find()) m->syncTransforms();
}

void Physics::registerTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<Rigidbody>("Rigidbody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
}

PhysicsModule& Physics::install(Engine& engine) {
    // A repeated call returns the module the engine already has.
    return PhysicsModule::install(engine);
}

}  // namespace bs
