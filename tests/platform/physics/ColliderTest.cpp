/*
 * Checks that a collider's shape in the physics world follows its settings, its object's transform
 * and the rigid body above it. The tests build small scenes, change one thing and probe points
 * with overlap queries, some after a step and some directly after the change. Since the scene
 * lives through a whole test, loops over cases destroy their objects and run a step before the
 * next case.
 */
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace bs::test {
namespace {

class ColliderTest : public PhysicsScene {
protected:
    // A sphere of radius 0 is a point query: true when some collider covers p.
    bool hits(const Vec3& p) { return !Physics::overlapSphere(p, 0.f).empty(); }
};

// A box 2 x 4 with its centre 1 along its own x, on an object scaled (3, 1, 0.5) and turned a quarter
// clockwise: its own x now points to world -z, so it covers x in [-1, 1] and z in [-6, 0].
TEST_F(ColliderTest, BoxSizeAndCentreFollowTheTransform) {
    // Along its own x the box is 2 * 3 = 6 long with its centre at 1 * 3 = 3, so it runs from 0 to
    // 6, which the turn maps to world z from 0 to -6. Across, 4 * 0.5 = 2 gives x from -1 to 1.
    // The points lie 0.1 to either side of these edges.
    GameObject& go = object("Box", {0.f, 0.f, 0.f});
    go.transform().setLocalScale({3.f, 7.f, 0.5f});
    go.transform().setRotation(math::euler(0.f, 90.f, 0.f));
    BoxCollider& box = go.addComponent<BoxCollider>();
    box.setSize({2.f, 1.f, 4.f});
    box.setCenter({1.f, 0.f, 0.f});
    struct Case {
        Vec3 point;
        bool inside;
    };
    for (Case c :
         {Case{{0.f, 0.f, -5.9f}, true}, Case{{0.f, 0.f, -6.1f}, false}, Case{{0.f, 0.f, -0.1f}, true},
          Case{{0.f, 0.f, 0.1f}, false}, Case{{0.9f, 0.f, -3.f}, true}, Case{{1.1f, 0.f, -3.f}, false},
          Case{{-0.9f, 0.f, -3.f}, true}, Case{{-1.1f, 0.f, -3.f}, false}}) {
        EXPECT_EQ(hits(c.point), c.inside) << c.point.x << ", " << c.point.z;
    }
}

TEST_F(ColliderTest, SphereRadiusTakesTheLargerHorizontalScale) {
    struct Case {
        Vec3 scale;
        float radius;
    };
    // The radius is 0.5 times the larger of |x| and |z|. Scale (1, 5, 3) gives 1.5, so the 5 of
    // the height is ignored, and (-2, 1, 1) gives 1, so a mirrored scale counts by its size.
    for (Case c : {Case{{1.f, 5.f, 3.f}, 1.5f}, Case{{4.f, 1.f, 2.f}, 2.f}, Case{{-2.f, 1.f, 1.f}, 1.f}}) {
        GameObject& go = object("Sphere", {10.f, 0.f, 0.f});
        go.transform().setLocalScale(c.scale);
        go.addComponent<SphereCollider>().setRadius(0.5f);
        EXPECT_TRUE(hits({10.f + c.radius - 0.05f, 0.f, 0.f})) << c.scale.x << "," << c.scale.z;
        EXPECT_FALSE(hits({10.f + c.radius + 0.05f, 0.f, 0.f})) << c.scale.x << "," << c.scale.z;
        // The next sphere stands in the same place. If the one of radius 2 stayed, it would cover
        // the outer probe of the last case at x = 11.05.
        world.engine().destroy(go);
        steps(1);
    }
}

TEST_F(ColliderTest, ScalingAParentReshapesTheColliders) {
    GameObject& parent = object("Block", {0.f, 0.f, 0.f});
    GameObject& child = world.engine().createGameObject("Trigger", &parent.transform());
    child.addComponent<BoxCollider>();
    EXPECT_FALSE(hits({4.f, 0.f, 4.f}));
    // The child's own transform is untouched; only its parent changes. No step runs before the
    // next query, so the query has to see the new scale by itself.
    parent.transform().setLocalScale({10.f, 1.f, 10.f});
    EXPECT_TRUE(hits({4.f, 0.f, 4.f}));
    parent.transform().setPosition({100.f, 0.f, 0.f});
    EXPECT_TRUE(hits({104.f, 0.f, 4.f}));
    EXPECT_FALSE(hits({4.f, 0.f, 4.f}));
}

TEST_F(ColliderTest, TriggerFlagCanChangeWhileInTheWorld) {
    GameObject& hull = ship("Ship", {0.f, 0.f, 0.f});
    GameObject& rock = object("Rock", {0.f, 0.f, 0.f});
    SphereCollider& s = rock.addComponent<SphereCollider>();
    rock.addComponent<TriggerLog>();
    steps(2);
    EXPECT_TRUE(heard(hull).empty()) << "two solid colliders push, they do not enter";
    s.setIsTrigger(true);
    // Two solid colliders push each other apart, so the rock is put back onto wherever the ship is
    // now.
    rock.transform().setPosition(hull.transform().position());
    steps(2);
    EXPECT_EQ(heard(rock), std::vector<std::string>{"Ship"});
}

// The sync skips colliders whose transform did not move, so a settings change alone must still reach
// the world, also when only one of many settled colliders changes.
TEST_F(ColliderTest, SettingsChangedOnASettledColliderReachTheWorld) {
    struct Case {
        const char* what;
        void (*change)(GameObject& box, GameObject& ball);
        Vec3 newlyInside;
    };
    // Each point is outside the default shape and inside the changed one. A width of 6 around x =
    // 20 reaches 23 and covers 22.5; a radius of 3 around -20 reaches -17 and covers -17.5.
    for (Case c : {Case{"box size",
                        [](GameObject&b, GameObject&) {
                            b.getComponent<BoxCollider>()->setSize({6.f, 1.f, 1.f});
                        },
                        {22.5f, 0.f, 0.f}},
                   Case{"centre",
                        [](GameObject&b, GameObject&) {
                            b.getComponent<BoxCollider>()->setCenter({3.f, 0.f, 0.f});
                        },
                        {23.f, 0.f, 0.f}},
                   Case{"sphere radius",
                        [](GameObject&, GameObject&s) { s.getComponent<SphereCollider>()->setRadius(3.f); },
                        {-17.5f, 0.f, 0.f}}}) {
        GameObject& box = object("Box", {20.f, 0.f, 0.f});
        box.addComponent<BoxCollider>();
        GameObject& ball = object("Ball", {-20.f, 0.f, 0.f});
        ball.addComponent<SphereCollider>();
        for (int i = 0; i < 5; ++i) object("Still", {0.f, 0.f, 40.f + 3.f * i}).addComponent<BoxCollider>();
        // Lets the colliders settle, so that the later change cannot ride along with their first
        // sync.
        steps(2);
        EXPECT_FALSE(hits(c.newlyInside)) << c.what;
        c.change(box, ball);
        steps(1);
        EXPECT_TRUE(hits(c.newlyInside)) << c.what;
        world.engine().destroy(box);
        world.engine().destroy(ball);
        steps(1);
    }
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestOneAbove) {
    GameObject& root = object("Ship", {0.f, 0.f, 0.f});
    Rigidbody& outer = root.addComponent<Rigidbody>();
    GameObject& mid = world.engine().createGameObject("Turret", &root.transform());
    Rigidbody& inner = mid.addComponent<Rigidbody>();
    GameObject& leaf = world.engine().createGameObject("Barrel", &mid.transform());
    BoxCollider& box = leaf.addComponent<BoxCollider>();
    BoxCollider& own = root.addComponent<BoxCollider>();
    EXPECT_EQ(box.attachedRigidbody(), &inner);
    EXPECT_EQ(own.attachedRigidbody(), &outer);
    // Without the inner body the barrel belongs to the ship's body, and this must show at once,
    // with no step in between.
    world.engine().destroy(inner);
    EXPECT_EQ(box.attachedRigidbody(), &outer);
    GameObject& loose = object("Loose", {5.f, 0.f, 0.f});
    leaf.transform().setParent(&loose.transform());
    // No step or query runs between the new parent and the check, so the sync is asked for
    // explicitly.
    Physics::syncTransforms();
    EXPECT_EQ(box.attachedRigidbody(), nullptr) << "moved out from under the ship, it is static";
}

}  // namespace
}  // namespace bs::test
