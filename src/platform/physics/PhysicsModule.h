#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/math.h"
#include "platform/physics/PhysicsWorld.h"

namespace bs {

class Collider;
class Engine;
class Rigidbody;
class Transform;

// The physics part of every physics step: transforms moved by code go into the world, the world
// steps once, moving bodies are read back into their transforms, then trigger-enter is dispatched.
// Components change the world only outside the step; contacts are acted on after it.
class PhysicsModule final : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The module of the running engine, or null when there is none.
    static PhysicsModule* find();
    // Adds the module to the engine once and returns it.
    static PhysicsModule& install(Engine& engine);
    // Logs once that physics components were enabled in an engine without the module.
    static void warnMissing();

    void physicsStep(float dt) override;
    int order() const override { return -100; }

    // Brings the world up to date with transforms and component settings changed by code.
    void syncTransforms();
    // Enabled colliders within `radius` of the centre in the water plane, in creation order.
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius);

    PhysicsWorld& world() { return world_; }

    void rigidbodyEnabled(Rigidbody& rb);
    // While its object goes inactive the body is switched off and kept, with the shapes of the
    // colliders going out with it; the object coming back switches it on where it now stands.
    void rigidbodyDisabled(Rigidbody& rb);
    void rigidbodyDestroyed(Rigidbody& rb);
    void applySettings(Rigidbody& rb);
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void colliderDestroyed(Collider& c);
    void colliderSettingsChanged() { settingsPending_ = true; }

    // Colliders without a rigid body share static bodies of at most this many shapes: Box2D walks a
    // body's fixture list to take one off, so a bound here keeps that walk short however many islands.
    static constexpr std::size_t kShapesPerGround = 64;

private:
    void attach(Collider& c);
    // A static body with room that carries colliders without a rigid body, their shapes placed in
    // world coordinates; each exists while it carries any.
    BodyId ground();
    void releaseGround(BodyId body);
    void unpark(Rigidbody& rb);
    void listCollider(Collider& c);
    void unlistCollider(Collider& c);
    void unlistBody(Rigidbody& rb);
    // Closes the holes that removals left in the lists, keeping their order.
    void compactLists();
    void compactIfSparse();
    void reattachBelow(Transform& root);
    // Re-attaches the listed colliders among `found`, in list order.
    void reattach(std::vector<Collider*> found);
    void updateShape(Collider& c);
    // The collider's shape in the frame of its rigid body, or in world coordinates without one.
    ShapeGeometry geometryOf(const Collider& c) const;
    void pushBody(Rigidbody& rb);
    void readBack(Rigidbody& rb);
    void dispatchContacts();
    void deliver(Collider& self, Collider& other);
    Collider* colliderOf(ShapeId shape) const;

    PhysicsWorld world_;
    std::vector<BodyId> grounds_;
    // Listed bodies and colliders in the order they were listed. A removal leaves a null hole at the
    // item's index, so it costs the same with 8,000 islands as with none; holes close before a sync.
    std::vector<Rigidbody*> bodies_;
    std::size_t bodyHoles_ = 0;
    std::vector<Collider*> colliders_;
    // The transform of each listed collider, at the same index: the sync scans these alone and
    // looks at a collider only when its transform moved or some collider's settings changed.
    std::vector<Transform*> colliderTransforms_;
    std::size_t colliderHoles_ = 0;
    std::unordered_set<Rigidbody*> parked_;
    bool settingsPending_ = false;
    std::vector<Transform*> cleared_;
    // Listed colliders by their transform, so the transforms written since the last sync lead straight
    // to the colliders that need it.
    std::unordered_map<const Transform*, std::vector<Collider*>> collidersByTransform_;
    std::vector<Transform*> written_;
    std::vector<Collider*> touched_;
    void syncCollider(Collider& c, Transform& t);
    bool followsItsBody(const Collider& c, const Transform& t) const;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace bs
