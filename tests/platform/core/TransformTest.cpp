/*
 * Checks that a transform's world rotation and forward vector stay right when the chain above them
 * changes after they were read, and that the hierarchy version moves with parent changes alone.
 * The rotation tests share one chain, root to middle to leaf, and go in the order read, write,
 * read again. The expected value is built from local rotations only, so it cannot take over a
 * stale world value from the code under test. The hierarchy test has its own world and compares
 * version numbers before and after each kind of write.
 */
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/math.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// The world rotation as the product of the local rotations up the chain, computed afresh.
Quat chainRotation(const Transform& t) {
    // The parent's factor stands on the left, so the leaf gives root * middle * leaf. The
    // recursion ends at a transform without a parent, whose local rotation is its world rotation.
    return t.parent() ? chainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Compares component by component, so q and -q count as different though they turn a vector alike.
void expectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_FLOAT_EQ(a.w, b.w);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

// Three turned objects in a chain, with a fourth turned one beside them to reparent to. Each write is
// made after the leaf's world rotation (and its direction vectors) has been read, so a kept value that
// the write should have replaced shows.
class TransformRotationTest : public ::testing::Test {
public:
    TransformRotationTest()
        : root(world.create("Root").transform()),
          middle(world.create("Middle").transform()),
          leaf(world.create("Leaf").transform()),
          other(world.create("Other").transform()) {
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
        root.setLocalRotation(math::euler({0.f, 30.f, 0.f}));
        middle.setLocalRotation(math::euler({10.f, 45.f, 0.f}));
        leaf.setLocalRotation(math::euler({0.f, 20.f, 5.f}));
        other.setLocalRotation(math::euler({0.f, -70.f, 0.f}));
    }

    // Declared before the references because members are initialised in this order and each
    // reference comes from world.create().
    test::TestWorld world;
    Transform& root;
    Transform& middle;
    Transform& leaf;
    Transform& other;
};

TEST_F(TransformRotationTest, EveryWriteAboveOrOnALeafShowsInItsWorldRotation) {
    struct Case {
        const char* name;
        // Takes the fixture by its base type. The members are public for this: a derived test
        // class may not reach protected members through a reference to its base.
        std::function<void(TransformRotationTest&)> write;
    };
    const Case cases[] = {
        {"root local rotation", [](auto& w) { w.root.setLocalRotation(math::euler({0.f, 80.f, 0.f})); }},
        {"root world rotation", [](auto& w) { w.root.setRotation(math::euler({20.f, 0.f, 0.f})); }},
        {"root euler angles", [](auto& w) { w.root.setEulerAngles({0.f, 15.f, 0.f}); }},
        {"root position and rotation",
         [](auto& w) { w.root.setPositionAndRotation({1.f, 0.f, 2.f}, math::euler({0.f, 120.f, 0.f})); }},
        {"root turned in place", [](auto& w) { w.root.rotate({0.f, 33.f, 0.f}); }},
        {"root turned in world space", [](auto& w) { w.root.rotate({0.f, 33.f, 0.f}, true); }},
        {"root looks at a point", [](auto& w) { w.root.lookAt({5.f, 0.f, -3.f}); }},
        {"root forward", [](auto& w) { w.root.setForward({1.f, 0.f, 1.f}); }},
        {"middle local euler angles", [](auto& w) { w.middle.setLocalEulerAngles({0.f, -45.f, 0.f}); }},
        {"middle world rotation", [](auto& w) { w.middle.setRotation(math::euler({0.f, 5.f, 0.f})); }},
        {"leaf local rotation", [](auto& w) { w.leaf.setLocalRotation(math::euler({0.f, 90.f, 0.f})); }},
        {"leaf world rotation", [](auto& w) { w.leaf.setRotation(math::euler({0.f, 10.f, 0.f})); }},
        {"middle moved to another parent keeping its place",
         [](auto& w) { w.middle.setParent(&w.other, true); }},
        {"middle moved to another parent keeping its local rotation",
         [](auto& w) { w.middle.setParent(&w.other, false); }},
        {"middle to the top, local rotation kept", [](auto& w) { w.middle.setParent(nullptr, false); }},
        {"leaf detached", [](auto& w) { w.leaf.detachFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransformRotationTest& w = *this;
        (void)leaf.rotation();
        (void)leaf.forward();
        (void)middle.up();
        c.write(w);
        expectSameRotation(leaf.rotation(), chainRotation(leaf));
        expectSameRotation(middle.rotation(), chainRotation(middle));
        // The direction comes from the fresh chain product, so a stale forward vector shows even
        // when the rotation itself is right.
        const Vec3 f = chainRotation(leaf) * math::kForward;
        EXPECT_FLOAT_EQ(leaf.forward().x, f.x);
        EXPECT_FLOAT_EQ(leaf.forward().z, f.z);
        // Back to the starting chain for the next case.
        middle.setParent(&root, false);
        // A case may have detached the leaf or moved the middle, so both links are made again
        // before the local rotations are set. Positions are not put back; the checks look at
        // rotations and directions only.
        leaf.setParent(&middle, false);
        root.setLocalRotation(math::euler({0.f, 30.f, 0.f}));
        middle.setLocalRotation(math::euler({10.f, 45.f, 0.f}));
        leaf.setLocalRotation(math::euler({0.f, 20.f, 5.f}));
    }
}

// Writes the world rotation through a parent that has moved since the value was read.
TEST_F(TransformRotationTest, SettingAWorldRotationUnderATurnedParentHoldsAfterTheParentTurnsAgain) {
    (void)leaf.rotation();
    const Quat wanted = math::euler({0.f, 64.f, 0.f});
    root.setLocalRotation(math::euler({0.f, -10.f, 0.f}));
    // The local rotation has to be worked out against the root's new turn of -10, not the 30 it
    // had when the leaf was last read.
    leaf.setRotation(wanted);
    expectSameRotation(leaf.rotation(), chainRotation(leaf));
    EXPECT_NEAR(leaf.eulerAngles().y, 64.f, 1e-3f);
    // Going from -10 to 50 turns the root by 60 about the vertical axis, and the leaf's yaw goes
    // with it: 64 + 60 = 124.
    root.setLocalRotation(math::euler({0.f, 50.f, 0.f}));
    expectSameRotation(leaf.rotation(), chainRotation(leaf));
    EXPECT_NEAR(leaf.eulerAngles().y, 124.f, 1e-3f) << "the leaf turns with its parent";
}

TEST(TransformHierarchy, VersionGrowsWithEveryNewParentOnly) {
    test::TestWorld world;
    Transform& a = world.create("A").transform();
    Transform& b = world.create("B").transform();
    // Read after both objects exist and compared only with later readings: the counter is static,
    // so other tests may already have raised it.
    const std::uint64_t start = Transform::hierarchyVersion();
    a.setLocalPosition({1.f, 2.f, 3.f});
    a.setLocalRotation(math::euler({0.f, 10.f, 0.f}));
    EXPECT_EQ(Transform::hierarchyVersion(), start) << "moving is no change of hierarchy";
    b.setParent(&a);
    const std::uint64_t parented = Transform::hierarchyVersion();
    EXPECT_GT(parented, start);
    b.setParent(&a);
    EXPECT_EQ(Transform::hierarchyVersion(), parented) << "the same parent again changes nothing";
    b.setParent(nullptr);
    EXPECT_GT(Transform::hierarchyVersion(), parented);
}

}  // namespace
}  // namespace bs
