/*
 * Checks that the world placement a transform reports stays right after any of many changes to it,
 * its ancestors or its parent links. The chain functions recompute each value from local values on
 * every call and serve as the reference. The tests read placements first, so that values may be
 * kept, then make one change and compare the new reports with the reference. The rotation tests
 * allow a few units of float rounding, while the placement tests compare bit patterns. Further
 * tests cover changes seen from inside a move, a freed parent and the hierarchy counter.
 */
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/math.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// The world rotation as the product of the local rotations up the chain, computed afresh.
Quat chainRotation(const Transform& t) {
    // The parent's rotation goes on the left, so the local rotation applies first and the root's
    // last.
    return t.parent() ? chainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Compares component by component, so a quaternion and its negation fail here although they
// describe the same turn; the sign has to agree too.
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
        // Passing false keeps the local values, so the rotations set below are the whole chain:
        // leaf's world rotation is root times middle times leaf.
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
        root.setLocalRotation(math::euler({0.f, 30.f, 0.f}));
        middle.setLocalRotation(math::euler({10.f, 45.f, 0.f}));
        leaf.setLocalRotation(math::euler({0.f, 20.f, 5.f}));
        other.setLocalRotation(math::euler({0.f, -70.f, 0.f}));
    }

    // Declared before the references, which are bound to objects created in it.
    test::TestWorld world;
    Transform& root;
    Transform& middle;
    Transform& leaf;
    Transform& other;
};

TEST_F(TransformRotationTest, EveryWriteAboveOrOnALeafShowsInItsWorldRotation) {
    struct Case {
        const char* name;
        std::function<void(TransformRotationTest&)> write;
    };
    // The cases cover local and world setters on each level, relative turns, and changes of parent
    // with and without keeping the world placement. Each one writes through the fixture passed to
    // it, and the loop undoes it afterwards.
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
        // Middle is checked as well as leaf, because a write on the root has to reach each level
        // below it, not just the last.
        expectSameRotation(leaf.rotation(), chainRotation(leaf));
        expectSameRotation(middle.rotation(), chainRotation(middle));
        const Vec3 f = chainRotation(leaf) * math::kForward;
        EXPECT_FLOAT_EQ(leaf.forward().x, f.x);
        EXPECT_FLOAT_EQ(leaf.forward().z, f.z);
        // Back to the starting chain for the next case.
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
        // Only parents and rotations are restored. Positions changed by a case carry over, which
        // does no harm because both sides of each comparison are read from the same current state.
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
    // The setter has to divide out the parent's present rotation, with the root at -10 degrees.
    // Working from the one read before the root turned would miss the wanted 64.
    leaf.setRotation(wanted);
    expectSameRotation(leaf.rotation(), chainRotation(leaf));
    EXPECT_NEAR(leaf.eulerAngles().y, 64.f, 1e-3f);
    root.setLocalRotation(math::euler({0.f, 50.f, 0.f}));
    expectSameRotation(leaf.rotation(), chainRotation(leaf));
    // The root went from -10 to 50 degrees about the vertical axis, a turn of 60 applied
    // outermost, so 64 becomes 124.
    EXPECT_NEAR(leaf.eulerAngles().y, 124.f, 1e-3f) << "the leaf turns with its parent";
}

// The world placement worked out afresh from the local values up the chain, with the arithmetic of an
// uncached walk: a kept value has to match these to the bit.
Vec3 chainPoint(const Transform* t, Vec3 p) {
    // Each level scales, then rotates, then moves the point, and the walk goes from the given
    // transform outwards. A null transform returns the point unchanged. Reordering these
    // operations would alter the rounding and break the bit comparisons.
    for (; t; t = t->parent()) p = t->localRotation() * (t->localScale() * p) + t->localPosition();
    return p;
}
Vec3 chainPosition(const Transform& t) {
    // The local position is already in the parent's space, so the walk starts at the parent and
    // not at the transform itself.
    return t.parent() ? chainPoint(t.parent(), t.localPosition()) : t.localPosition();
}
Vec3 chainScale(const Transform& t) {
    // Multiplies the scales axis by axis and takes no account of rotations between the levels.
    return t.parent() ? chainScale(*t.parent()) * t.localScale() : t.localScale();
}
Vec3 chainInversePoint(const Transform& t, const Vec3& p) {
    // The recursion handles the outermost level first, bringing the point into the parent's space
    // before this level is undone. Each level then reverses chainPoint's steps: subtract the
    // position, undo the rotation, divide by the scale.
    const Vec3 inParent = t.parent() ? chainInversePoint(*t.parent(), p) : p;
    const Vec3 u = glm::inverse(t.localRotation()) * (inParent - t.localPosition());
    // An axis scaled to zero has no inverse; it yields 0 here instead of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(u.x, t.localScale().x), safeDiv(u.y, t.localScale().y), safeDiv(u.z, t.localScale().z)};
}

// Turning the floats into their bit patterns makes equality exact: 0.f gives 0 but -0.f gives
// 2147483648, although the two compare equal as floats. A NaN, which never equals itself as a
// float, matches when its bits are the same.
std::string bitsOf(const Vec3& v) {
    return std::to_string(std::bit_cast<std::uint32_t>(v.x)) + " " +
           std::to_string(std::bit_cast<std::uint32_t>(v.y)) + " " +
           std::to_string(std::bit_cast<std::uint32_t>(v.z));
}
std::string bitsOf(const Quat& q) {
    return std::to_string(std::bit_cast<std::uint32_t>(q.w)) + " " + bitsOf(Vec3(q.x, q.y, q.z));
}

// Everything a transform reports about its world placement, against the fresh walk, to the bit.
void expectFreshPlacement(const Transform& t) {
    SCOPED_TRACE(t.gameObject().name());
    // Three different nonzero components make a swapped axis, or a scale applied to the wrong one,
    // show up in the result.
    const Vec3 probe{3.f, -1.5f, 7.25f};
    EXPECT_EQ(bitsOf(t.position()), bitsOf(chainPosition(t)));
    EXPECT_EQ(bitsOf(t.rotation()), bitsOf(chainRotation(t)));
    EXPECT_EQ(bitsOf(t.lossyScale()), bitsOf(chainScale(t)));
    EXPECT_EQ(bitsOf(t.transformPoint(probe)), bitsOf(chainPoint(&t, probe)));
    EXPECT_EQ(bitsOf(t.inverseTransformPoint(probe)), bitsOf(chainInversePoint(t, probe)));
}

// Fills every kept value of the transform and of those above it.
void readPlacement(const Transform& t) {
    // Goes up through the ancestors as well, so that a change at any level meets values that were
    // already read there.
    for (const Transform* u = &t; u; u = u->parent()) {
        (void)u->position();
        (void)u->rotation();
        (void)u->lossyScale();
        (void)u->inverseTransformPoint({1.f, 2.f, 3.f});
    }
}

// A moved, turned and scaled chain Root > Middle > Leaf > Tip, with a placed Other beside it. Middle
// keeps a unit scale, so both kinds of level are crossed on the way down.
struct Chain {
    // Creates five new objects on each call and holds them by reference, so chains made in the
    // same world may share names without being confused.
    explicit Chain(test::TestWorld& world)
        : root(world.create("Root").transform()),
          middle(world.create("Middle").transform()),
          leaf(world.create("Leaf").transform()),
          tip(world.create("Tip").transform()),
          other(world.create("Other").transform()) {
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
        tip.setParent(&leaf, false);
        root.setLocalPosition({10.f, 1.f, -4.f});
        root.setLocalRotation(math::euler({0.f, 30.f, 0.f}));
        root.setLocalScale({2.f, 0.5f, 1.5f});
        middle.setLocalPosition({-3.f, 0.25f, 6.f});
        middle.setLocalRotation(math::euler({10.f, 45.f, 0.f}));
        leaf.setLocalPosition({0.5f, 2.f, 1.f});
        leaf.setLocalRotation(math::euler({0.f, 20.f, 5.f}));
        // Together with the root's scale and middle's unit scale, this gives leaf a world scale of
        // (1.5, 0.375, 1.125).
        leaf.setLocalScale({0.75f, 0.75f, 0.75f});
        tip.setLocalPosition({0.f, 0.f, 1.f});
        other.setLocalPosition({-20.f, 0.f, 13.f});
        other.setLocalRotation(math::euler({0.f, -70.f, 0.f}));
        other.setLocalScale({1.f, 3.f, 1.f});
    }
    void readAll() const {
        // Reading from the tip covers root, middle and leaf on the way up; other is outside that
        // chain and is read separately.
        readPlacement(tip);
        readPlacement(other);
    }

    Transform& root;
    Transform& middle;
    Transform& leaf;
    Transform& tip;
    Transform& other;
};

TEST(TransformWorldPlacement, EveryChangeAboveOrOnAnObjectShowsInWhatItReports) {
    struct Case {
        const char* name;
        std::function<void(Chain&, test::TestWorld&)> change;
    };
    const Vec3 there{4.f, -2.f, 9.f};
    const Quat turn = math::euler({15.f, 100.f, -5.f});
    // Each case changes the chain after everything has been read. Cases with several steps call
    // readAll again in between, so that the last step also meets values read in the newest
    // arrangement.
    const Case cases[] = {
        {"root moved",
         [](Chain& c, auto&) {
             c.root.setLocalPosition({1.f, 2.f, 3.f});
         }},
        {"root placed in the world", [&](Chain& c, auto&) { c.root.setPosition(there); }},
        {"root translated along itself",
         [](Chain& c, auto&) {
             c.root.translate({0.f, 0.f, 2.f});
         }},
        {"root translated in the world",
         [](Chain& c, auto&) {
             c.root.translate({1.f, 0.f, 0.f}, true);
         }},
        {"root turned",
         [](Chain& c, auto&) {
             c.root.setLocalRotation(math::euler({0.f, 80.f, 0.f}));
         }},
        {"root turned in the world", [&](Chain& c, auto&) { c.root.setRotation(turn); }},
        {"root rotated",
         [](Chain& c, auto&) {
             c.root.rotate({0.f, 33.f, 0.f});
         }},
        {"root scaled",
         [](Chain& c, auto&) {
             c.root.setLocalScale({1.f, 4.f, 0.25f});
         }},
        {"root scaled to nothing on one axis",
         [](Chain& c, auto&) {
             // With x flattened, a point cannot be brought back on that axis, so this case
             // exercises the zero branch of the inverse and is left out of the landing check
             // further down.
             c.root.setLocalScale({0.f, 1.f, 1.f});
         }},
        {"root placed and turned at once",
         [&](Chain& c, auto&) { c.root.setPositionAndRotation(there, turn); }},
        {"root looks at a point",
         [](Chain& c, auto&) {
             c.root.lookAt({5.f, 0.f, -3.f});
         }},
        {"middle moved",
         [](Chain& c, auto&) {
             c.middle.setLocalPosition({0.f, -1.f, 0.f});
         }},
        {"middle placed in the world", [&](Chain& c, auto&) { c.middle.setPosition(there); }},
        {"middle turned in the world", [&](Chain& c, auto&) { c.middle.setRotation(turn); }},
        {"middle scaled",
         [](Chain& c, auto&) {
             c.middle.setLocalScale({2.f, 2.f, 2.f});
         }},
        {"leaf moved",
         [](Chain& c, auto&) {
             c.leaf.setLocalPosition({-1.f, 0.f, 4.f});
         }},
        {"leaf placed in the world", [&](Chain& c, auto&) { c.leaf.setPosition(there); }},
        {"leaf turned",
         [](Chain& c, auto&) {
             c.leaf.setLocalEulerAngles({0.f, -45.f, 0.f});
         }},
        {"middle under another parent, world placement kept",
         [](Chain& c, auto&) { c.middle.setParent(&c.other, true); }},
        {"middle under another parent, local placement kept",
         [](Chain& c, auto&) { c.middle.setParent(&c.other, false); }},
        {"middle to the top, world placement kept",
         [](Chain& c, auto&) { c.middle.setParent(nullptr, true); }},
        {"middle to the top, local placement kept",
         [](Chain& c, auto&) { c.middle.setParent(nullptr, false); }},
        {"leaf straight under the root", [](Chain& c, auto&) { c.leaf.setParent(&c.root, true); }},
        {"leaf detached", [](Chain& c, auto&) { c.leaf.detachFromParent(); }},
        {"the new parent moved and turned after middle went under it",
         [&](Chain& c, auto&) {
             c.middle.setParent(&c.other, true);
             // Reads the values again under the new parent; without this, the next line would
             // change other before anything had been worked out through it.
             c.readAll();
             c.other.setPositionAndRotation(there, turn);
         }},
        {"the old parent moved after middle left it",
         [](Chain& c, auto&) {
             c.middle.setParent(&c.other, false);
             c.readAll();
             // Middle no longer hangs under the root, so this move must leave the values of
             // middle, leaf and tip as they are.
             c.root.setLocalPosition({100.f, 0.f, 0.f});
         }},
        {"middle destroyed, read before the frame ends",
         [](Chain& c, test::TestWorld& w) { w.engine().destroy(c.middle.gameObject()); }},
        {"the root destroyed after middle left it",
         [](Chain& c, test::TestWorld& w) {
             c.middle.setParent(&c.other, true);
             c.readAll();
             w.engine().destroy(c.root.gameObject());
             // The step carries out the destruction, so c.root must not be used from here on; the
             // checks in the loop touch only middle, leaf and tip.
             w.step();
         }},
    };
    // One world serves every case, while each case builds its own chain, so no undoing is needed
    // even after objects have been destroyed.
    test::TestWorld world;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c(world);
        c.readAll();
        k.change(c, world);
        for (const Transform* t : {&c.middle, &c.leaf, &c.tip}) expectFreshPlacement(*t);
        // Placing the tip in the world goes through every level's way back, kept or not; it lands there
        // unless a level above flattens an axis.
        if (c.tip.gameObject().alive()) {
            // Setting a world position needs the inverse of every level above the tip, which the
            // reads so far tested only for the probe point. A tip that is no longer alive is
            // skipped.
            c.tip.setPosition(there);
            expectFreshPlacement(c.tip);
            const Vec3 s = chainScale(c.tip);
            // A zero on any axis of the combined scale makes the target unreachable, as with the
            // root scaled to (0, 1, 1). The tolerance allows for rounding on the way there and
            // back.
            if (s.x != 0.f && s.y != 0.f && s.z != 0.f) {
                EXPECT_NEAR(math::distance(c.tip.position(), there), 0.f, 1e-3f);
            }
        }
    }
}

// Levels that neither move, turn nor scale, with zeros of either sign in their local values, under a
// placed one: points of every kind (zeros of either sign, infinities, NaN, the smallest floats) come
// out of both walks as the levels' arithmetic gives them.
TEST(TransformWorldPlacement, LevelsThatChangeNothingGiveWhatTheirArithmeticGives) {
    test::TestWorld world;
    Transform& top = world.create("Top").transform();
    Transform& plain = world.create("Plain").transform();
    Transform& signedZeros = world.create("SignedZeros").transform();
    Transform& placed = world.create("Placed").transform();
    Transform& leaf = world.create("Leaf").transform();
    // The order from the top is Top, Plain, SignedZeros, Placed, Leaf, so plain levels lie both
    // above and below the one that moves and turns points.
    plain.setParent(&top, false);
    signedZeros.setParent(&plain, false);
    placed.setParent(&signedZeros, false);
    leaf.setParent(&placed, false);
    // The sign of a zero matters in the sum: -0 plus +0 is +0, but -0 plus -0 stays -0. A level of
    // zeros can therefore still change a point's bits.
    signedZeros.setLocalPosition({-0.f, 0.f, -0.f});
    signedZeros.setLocalRotation(Quat(1.f, -0.f, 0.f, -0.f));
    placed.setLocalPosition({2.f, -1.f, 0.5f});
    placed.setLocalRotation(math::euler({0.f, 90.f, 0.f}));

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // An infinite coordinate turns into NaN when the rotation multiplies it by a zero, so even a
    // level that does not turn fails to hand such a point on unchanged. The reference walk goes
    // through that arithmetic, and the transforms have to give the same bits.
    const Vec3 points[] = {
        {1.f, 2.f, 3.f},       {0.f, 0.f, 0.f},   {-0.f, -0.f, -0.f}, {-0.f, 5.f, 0.f},   {inf, 1.f, -2.f},
        {-inf, -inf, 1.f},     {nan, 1.f, 1.f},   {tiny, -tiny, 1.f}, {1e38f, -1e38f, 3.f}, {-4.f, -0.f, 7.f},
    };
    for (const Vec3& p : points) {
        SCOPED_TRACE(bitsOf(p));
        for (const Transform* t : {&plain, &signedZeros, &placed, &leaf}) {
            SCOPED_TRACE(t->gameObject().name());
            EXPECT_EQ(bitsOf(t->transformPoint(p)), bitsOf(chainPoint(t, p)));
            EXPECT_EQ(bitsOf(t->inverseTransformPoint(p)), bitsOf(chainInversePoint(*t, p)));
        }
        // Uses the same awkward values as a local position, so they also pass through the plain
        // levels above as part of position().
        placed.setLocalPosition(p);
        EXPECT_EQ(bitsOf(placed.position()), bitsOf(chainPosition(placed)));
        EXPECT_EQ(bitsOf(leaf.position()), bitsOf(chainPosition(leaf)));
    }
    // A level that stops being plain is walked again.
    plain.setLocalScale({2.f, 2.f, 2.f});
    // Plain's scale doubles this to (2, 2, 2) in the world, for placed and for leaf, which sits at
    // its origin. If plain were still passed over, the result would remain (1, 1, 1).
    placed.setLocalPosition({1.f, 1.f, 1.f});
    EXPECT_EQ(bitsOf(leaf.position()), bitsOf(chainPosition(leaf)));
    EXPECT_EQ(bitsOf(leaf.inverseTransformPoint({3.f, 4.f, 5.f})), bitsOf(chainInversePoint(leaf, {3.f, 4.f, 5.f})));
}

// Lets a test run its own code at the moment the engine reports the component as disabled.
class DisableProbe : public Component {
public:
    std::function<void()> onDisabled;
    void onDisable() override {
        // An empty std::function throws when called, so a probe with no callback set does nothing.
        if (onDisabled) onDisabled();
    }
};

// Moving under an inactive parent while keeping the world placement switches the object off inside
// the move: its handlers already see the new local values.
TEST(TransformWorldPlacement, HandlersRunByAMoveSeeTheNewLocalValues) {
    test::TestWorld world;
    Transform& from = world.create("From").transform();
    Transform& to = world.create("To").transform();
    Transform& mover = world.create("Mover").transform();
    Transform& child = world.create("Child").transform();
    from.setPositionAndRotation({3.f, 0.f, 1.f}, math::euler({0.f, 40.f, 0.f}));
    to.setPositionAndRotation({-6.f, 2.5f, 8.f}, math::euler({0.f, -110.f, 0.f}));
    to.setLocalScale({2.f, 1.f, 0.5f});
    // Done before the move, so that it is the change of parent that switches mover off and runs
    // the handler.
    to.gameObject().setActive(false);
    mover.setParent(&from, false);
    child.setParent(&mover, false);
    child.setLocalPosition({0.f, 1.f, 2.f});
    // Values read under the old parent are in place before the move; the handler would see them if
    // they were not replaced in time.
    readPlacement(child);
    bool called = false;
    const Vec3 probe{1.f, 2.f, 3.f};
    mover.gameObject().addComponent<DisableProbe>().onDisabled = [&] {
        called = true;
        // The comparison happens inside the move. Both sides read mover's local values, so it
        // fails if the transform still answers from the ones it had under the old parent.
        EXPECT_EQ(bitsOf(mover.inverseTransformPoint(probe)), bitsOf(chainInversePoint(mover, probe)));
        EXPECT_EQ(bitsOf(child.position()), bitsOf(chainPosition(child)));
    };
    mover.setParent(&to, true);
    // Without this check the test would pass with its inner comparisons never having run.
    EXPECT_TRUE(called);
    expectFreshPlacement(child);
}

// An object put under one already destroyed loses that parent when its memory is freed; what lies
// below must not keep world values worked out through it.
TEST(TransformWorldPlacement, ALiveChildUnderAFreedParentForgetsWhatItTookFromIt) {
    test::TestWorld world;
    Transform& gone = world.create("Gone").transform();
    gone.setPositionAndRotation({5.f, 0.f, 5.f}, math::euler({0.f, 90.f, 0.f}));
    gone.setLocalScale({2.f, 2.f, 2.f});
    // The object stays usable until the next step, which is what allows child to be put under it
    // below.
    world.engine().destroy(gone.gameObject());
    Transform& child = world.create("Child").transform();
    Transform& grandchild = world.create("Grandchild").transform();
    grandchild.setParent(&child, false);
    grandchild.setLocalPosition({0.f, 0.f, 3.f});
    child.setParent(&gone, false);
    child.setLocalPosition({1.f, 0.f, 0.f});
    // Works out grandchild's placement through gone, with its offset, turn and scale of 2, so
    // there is something to forget.
    readPlacement(grandchild);
    world.step();
    // An assertion that stops the test, since the comparisons that follow mean nothing if child
    // still has a parent.
    ASSERT_EQ(child.parent(), nullptr);
    expectFreshPlacement(grandchild);
    // Child keeps its local values when it loses the parent, so with no turn or scale left the two
    // local positions simply add: (1, 0, 0) and (0, 0, 3).
    EXPECT_EQ(bitsOf(grandchild.position()), bitsOf(Vec3(1.f, 0.f, 3.f)));
}

TEST(TransformHierarchy, VersionGrowsWithEveryNewParentOnly) {
    test::TestWorld world;
    Transform& a = world.create("A").transform();
    Transform& b = world.create("B").transform();
    // The counter is shared by all transforms and may have moved before this point, so the test
    // compares against a starting value taken after creation and never against a fixed number.
    const std::uint64_t start = Transform::hierarchyVersion();
    a.setLocalPosition({1.f, 2.f, 3.f});
    a.setLocalRotation(math::euler({0.f, 10.f, 0.f}));
    EXPECT_EQ(Transform::hierarchyVersion(), start) << "moving is no change of hierarchy";
    b.setParent(&a);
    const std::uint64_t parented = Transform::hierarchyVersion();
    EXPECT_GT(parented, start);
    b.setParent(&a);
    EXPECT_EQ(Transform::hierarchyVersion(), parented) << "the same parent again changes nothing";
    // Moving to the top level counts as a new parent too.
    b.setParent(nullptr);
    EXPECT_GT(Transform::hierarchyVersion(), parented);
}

}  // namespace
}  // namespace bs
