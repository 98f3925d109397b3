#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace bs::test {

// Notes every trigger-enter its object hears, by the name of the other collider's object.
class TriggerLog final : public Component {
public:
    void onTriggerEnter(Collider& other) override {
        entered.push_back(other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    std::vector<std::string> entered;
    std::function<void(Collider&)> onEnter;
};

// Moves its object by code every physics step, as a scripted projectile does.
class StepMover final : public Component {
public:
    void fixedUpdate() override { transform().setPosition(transform().position() + delta); }
    Vec3 delta{0.f};
};

// Adds a continuous force every physics step, as a steering component does.
class Pusher final : public Component {
public:
    void fixedUpdate() override {
        if (Rigidbody* rb = getComponent<Rigidbody>()) rb->addForce(force);
    }
    Vec3 force{0.f};
};

// A world whose frame is exactly one physics step, with physics installed.
class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsScene() : world(options()), physics(Physics::install(world.engine())) {}

    static TestWorld::Options options() {
        TestWorld::Options o;
        o.frameStep = kStep;
        o.fixedStep = kStep;
        return o;
    }

    GameObject& object(const std::string& name, const Vec3& at) {
        GameObject& go = world.create(name);
        go.transform().setPosition(at);
        return go;
    }
    // A dynamic ship: a box hull 2 wide and 6 long.
    GameObject& ship(const std::string& name, const Vec3& at) {
        GameObject& go = object(name, at);
        go.addComponent<Rigidbody>();
        go.addComponent<BoxCollider>().setSize({2.f, 1.f, 6.f});
        go.addComponent<TriggerLog>();
        return go;
    }
    // A scripted cannon-ball: a kinematic body with a small trigger sphere.
    GameObject& ball(const std::string& name, const Vec3& at, const Vec3& perStep = Vec3(0.f)) {
        GameObject& go = object(name, at);
        go.addComponent<Rigidbody>().setIsKinematic(true);
        SphereCollider& s = go.addComponent<SphereCollider>();
        s.setRadius(0.25f);
        s.setIsTrigger(true);
        go.addComponent<TriggerLog>();
        go.addComponent<StepMover>().delta = perStep;
        return go;
    }
    // A static island: a sphere collider with no rigid body.
    GameObject& island(const std::string& name, const Vec3& at, float radius) {
        GameObject& go = object(name, at);
        go.addComponent<SphereCollider>().setRadius(radius);
        return go;
    }
    // A static trigger block of the given side, sized by its scale as world blocks are.
    GameObject& block(const std::string& name, const Vec3& at, float side) {
        GameObject& go = object(name, at);
        go.transform().setLocalScale({side, 1.f, side});
        go.addComponent<BoxCollider>().setIsTrigger(true);
        go.addComponent<TriggerLog>();
        return go;
    }

    static std::vector<std::string> heard(GameObject& go) { return go.getComponent<TriggerLog>()->entered; }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    }

    void steps(int n) { world.runFrames(n); }

    TestWorld world;
    PhysicsModule& physics;
};

}  // namespace bs::test
