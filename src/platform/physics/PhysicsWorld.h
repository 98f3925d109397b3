#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace bs {

// The physics world lives in the water plane: a plane point (x, z) is the world point (x, height, z),
// and a rotation is the turn about the vertical axis in degrees, positive clockwise seen from above.
// Height never enters the world; the caller keeps it.

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const BodyId&) const = default;
};

// Shape ids grow with creation and never change for the shape's lifetime, so they give the stable
// order of query results.
struct ShapeId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ShapeId&) const = default;
    auto operator<=>(const ShapeId&) const = default;
};

struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position{0.f, 0.f};
    float yaw = 0.f;
    float mass = 1.f;
    float linearDrag = 0.f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    bool freezePositionX = false;
    bool freezePositionZ = false;
};

enum class ShapeKind { Box, Circle };

// Geometry in the frame of the body: centre and turn relative to the body, box size as full lengths
// along the shape's own x and z.
struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Box;
    Vec2 center{0.f, 0.f};
    Vec2 size{1.f, 1.f};
    float radius = 0.5f;
    float yaw = 0.f;
    bool operator==(const ShapeGeometry&) const = default;
};

struct ShapeDef {
    ShapeGeometry geometry;
    bool sensor = false;
    bool enabled = true;
    std::uintptr_t userData = 0;
};

// A sensor pair that began touching during a step. `a` and `b` are in the order the solver found them.
struct SensorContact {
    ShapeId a;
    ShapeId b;
};

// Box2D behind a small handle-based interface. Nothing here may be called while step() runs: the
// contact listener only records, and callers act on takeContacts() after the step.
class PhysicsWorld {
public:
    struct Options {
        // Kinematic bodies at rest with only sensor shapes (cannon-balls moved by code) find their
        // contacts apart from Box2D's broad phase; off, Box2D handles them like any other body.
        // Contacts, queries and sleep are the same either way; only the cost differs.
        bool separateKinematicSensors = true;
    };

    PhysicsWorld();
    explicit PhysicsWorld(const Options& options);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId createBody(const BodyDef& def);
    // Destroys the body's shapes with it.
    void destroyBody(BodyId body);
    bool hasBody(BodyId body) const;

    // A switched-off body keeps its shapes and settings but is out of the step, contacts and queries;
    // switching it on again costs far less than building it anew.
    void setBodyEnabled(BodyId body, bool enabled);
    bool bodyEnabled(BodyId body) const;

    void setBodyType(BodyId body, BodyType type);
    BodyType bodyType(BodyId body) const;
    void setMass(BodyId body, float mass);
    float mass(BodyId body) const;
    void setLinearDrag(BodyId body, float drag);
    float linearDrag(BodyId body) const;
    void setAngularDrag(BodyId body, float drag);
    float angularDrag(BodyId body) const;
    void setFreezeRotation(BodyId body, bool freeze);
    void setFreezePosition(BodyId body, bool x, bool z);

    // A force acts during the next step only, like a force added every physics step by a component.
    void addForce(BodyId body, Vec2 force);
    void addImpulse(BodyId body, Vec2 impulse);
    void setVelocity(BodyId body, Vec2 velocity);
    Vec2 velocity(BodyId body) const;
    // Radians per second, positive clockwise seen from above.
    void setAngularVelocity(BodyId body, float radiansPerSecond);
    float angularVelocity(BodyId body) const;

    // Moves the body at once (a teleport) and wakes what it may now touch.
    void setTransform(BodyId body, Vec2 position, float yaw);
    Vec2 position(BodyId body) const;
    float yaw(BodyId body) const;
    // Both at once; false (and nothing written) for an unknown body.
    bool pose(BodyId body, Vec2& position, float& yaw) const;
    bool isAwake(BodyId body) const;

    ShapeId createShape(BodyId body, const ShapeDef& def);
    void destroyShape(ShapeId shape);
    bool hasShape(ShapeId shape) const;
    // Changing the geometry keeps the shape's contacts, so a trigger that grows does not enter again.
    void setShapeGeometry(ShapeId shape, const ShapeGeometry& geometry);
    ShapeGeometry shapeGeometry(ShapeId shape) const;
    // Becoming a sensor where the shape already touches another reports a begin-contact.
    void setShapeSensor(ShapeId shape, bool sensor);
    bool shapeSensor(ShapeId shape) const;
    // A disabled shape stays known by its id but is out of contacts and queries.
    void setShapeEnabled(ShapeId shape, bool enabled);
    bool shapeEnabled(ShapeId shape) const;
    // Moves the shape to another body, keeping its id and geometry.
    void setShapeBody(ShapeId shape, BodyId body);
    BodyId shapeBody(ShapeId shape) const;
    // The body's shapes, disabled ones included, in creation order.
    std::vector<ShapeId> bodyShapes(BodyId body) const;
    std::size_t bodyShapeCount(BodyId body) const;
    std::uintptr_t shapeUserData(ShapeId shape) const;

    void step(float dt);
    bool isStepping() const;

    // The sensor begin-contacts recorded since the last call, oldest first.
    std::vector<SensorContact> takeContacts();

    // Enabled shapes (sensors included) overlapping the circle, in creation order.
    std::vector<ShapeId> overlapCircle(Vec2 centre, float radius) const;

    std::size_t bodyCount() const;
    std::size_t shapeCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
