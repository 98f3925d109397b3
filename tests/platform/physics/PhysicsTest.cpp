/*
 * Exercises sphere overlap queries and the creation of physics components by name, at the level of
 * engine objects. The tests place named objects in the world that PhysicsScene sets up and compare
 * the names a query returns, so both a wrong collider and a wrong order show. Most queries run
 * with no step in between, which pins down that moves, resizes and switches made by code count at
 * once.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/core/TypeRegistry.h"

namespace bs::test {
namespace {

using Names = std::vector<std::string>;

class PhysicsTest : public PhysicsScene {};

// As a spawner asks before placing a ship: is any collider within 1 unit of the centre?
TEST_F(PhysicsTest, OverlapSphereFindsAStaticIslandNearTheCentre) {
    island("Isle", {50.f, 0.f, 50.f}, 10.f);
    struct Case {
        Vec3 centre;
        bool found;
    };
    // The island reaches 10 and the query 1, so they meet up to 11 apart: x = 60.5 is 10.5 away
    // and hits, 61.5 is 11.5 away and misses. The point 40 above the centre also hits, so height
    // plays no part.
    for (Case c :
         {Case{{60.5f, 0.f, 50.f}, true}, Case{{61.5f, 0.f, 50.f}, false}, Case{{50.f, 0.f, 50.f}, true},
          Case{{50.f, 40.f, 50.f}, true}, Case{{50.f, 0.f, 39.2f}, true}, Case{{50.f, 0.f, 38.8f}, false}}) {
        EXPECT_EQ(Physics::overlapSphere(c.centre, 1.f).size(), c.found ? 1u : 0u)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
    }
}

TEST_F(PhysicsTest, OverlapSphereSeesObjectsMovedByCodeThisFrame) {
    GameObject& isle = island("Isle", {0.f, 0.f, 0.f}, 5.f);
    isle.transform().setPosition({100.f, 0.f, 0.f});
    EXPECT_EQ(names(Physics::overlapSphere({100.f, 0.f, 0.f}, 1.f)), Names{"Isle"});
    EXPECT_TRUE(Physics::overlapSphere({0.f, 0.f, 0.f}, 1.f).empty());
    // From x = 100 a radius of 99.5 reaches back to x = 0.5, inside the query's 1 unit, so the new
    // size must count without a step.
    isle.getComponent<SphereCollider>()->setRadius(99.5f);
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 1.f)), Names{"Isle"});
}

TEST_F(PhysicsTest, OverlapSphereListsCollidersInTheOrderTheyJoinedTheWorld) {
    island("Far", {9.f, 0.f, 0.f}, 1.f);
    block("Block", {0.f, 0.f, 0.f}, 4.f);
    ship("Ship", {-5.f, 0.f, 0.f});
    island("Near", {1.f, 0.f, 1.f}, 1.f);
    const Names all{"Far", "Block", "Ship", "Near"};
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 20.f)), all);
    steps(10);
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 20.f)), all) << "the order does not drift";
}

TEST_F(PhysicsTest, DisabledOrInactiveColliderIsOutOfOverlap) {
    GameObject& isle = island("Isle", {0.f, 0.f, 0.f}, 5.f);
    island("Other", {3.f, 0.f, 0.f}, 1.f);
    isle.getComponent<SphereCollider>()->setEnabled(false);
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 3.f)), Names{"Other"});
    isle.getComponent<SphereCollider>()->setEnabled(true);
    EXPECT_EQ(Physics::overlapSphere({0.f, 0.f, 0.f}, 3.f).size(), 2u);
    isle.setActive(false);
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 3.f)), Names{"Other"});
    world.engine().destroy(isle);
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 3.f)), Names{"Other"});
}

TEST_F(PhysicsTest, ContentNamesThePhysicsComponents) {
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider"}) {
        const ComponentType* type = TypeRegistry::instance().find(name);
        ASSERT_NE(type, nullptr) << name;
        ASSERT_TRUE(type->create) << name;
        GameObject& go = world.create(std::string("Made_") + name);
        // The object made with a Rigidbody gets no collider, which is why the query below lists
        // only two of the three.
        go.addComponent(type->create(), *type);
    }
    // A collider made from content is in the world like any other.
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 0.f}, 0.1f)),
              (Names{"Made_BoxCollider", "Made_SphereCollider"}));
}

}  // namespace
}  // namespace bs::test
