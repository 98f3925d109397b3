#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bs {

class Collider;
class Engine;
class PhysicsModule;

// The scene-wide physics queries and the set-up of physics in an engine.
class Physics {
public:
    // Enabled colliders (triggers included) within `radius` of `centre` in the water plane, in the
    // order they entered the world. The pointers are good until the frame ends.
    static std::vector<Collider*> overlapSphere(const Vec3& centre, float radius);
    // Passes transforms moved by code to the world now rather than at the next physics step.
    static void syncTransforms();

    // Names the component types for content files ("Rigidbody", "BoxCollider", "SphereCollider").
    static void registerTypes();
    // Registers the types and adds the physics module to the engine (once).
    static PhysicsModule& install(Engine& engine);
};

}  // namespace bs
