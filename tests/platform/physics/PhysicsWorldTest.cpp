/*
 * Drives PhysicsWorld directly through its public calls and checks motion, mass, overlap queries,
 * sensor enters and the lifetime of ids. The fixture supplies one world per test and short
 * builders for bodies and shapes; several table tests make a local world per case instead, so that
 * one case cannot touch another. Contact tests step, drain with takeContacts, change something,
 * step again and count the new enters. Overlap queries need no step: they see a moved, resized or
 * switched shape at once.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bs {
namespace {

constexpr float kStep = 0.02f;

// gtest builds a new fixture for each test, so the world starts empty and creation order, which
// several tests compare, begins afresh.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // With the default mass of 1, a force F held for one step changes the speed by F * 0.02, the
    // figure used in several checks below.
    BodyId body(BodyType type, Vec2 at = {0, 0}, float mass = 1.f) {
        BodyDef def;
        def.type = type;
        def.position = at;
        def.mass = mass;
        return world.createBody(def);
    }
    // Size is the full width and depth, not half of it: {2, 2} around the body's centre spans -1
    // to 1 on both axes. The centre is given in the body's own frame.
    ShapeId box(BodyId b, Vec2 size, bool sensor = false, Vec2 center = {0, 0}) {
        ShapeDef def;
        def.geometry.kind = ShapeKind::Box;
        def.geometry.size = size;
        def.geometry.center = center;
        def.sensor = sensor;
        return world.createShape(b, def);
    }
    ShapeId circle(BodyId b, float radius, bool sensor = false) {
        ShapeDef def;
        def.geometry.kind = ShapeKind::Circle;
        def.geometry.radius = radius;
        def.sensor = sensor;
        return world.createShape(b, def);
    }
    // run(100) is two simulated seconds, enough for resting bodies to fall asleep. It does not
    // drain contacts, so tests that count later enters call takeContacts first.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.step(kStep);
    }

    PhysicsWorld world;
};

TEST_F(PhysicsWorldTest, DragBringsAForcedBodyToTerminalSpeed) {
    struct Case {
        float force, mass, drag;
    };
    // The terminal speeds F / (m * drag) are 5, 7 and 1.5, so mixing up mass and drag in the first
    // step, or leaving one out, shows in at least one case.
    for (Case c : {Case{10.f, 1.f, 2.f}, Case{14.f, 2.f, 1.f}, Case{3.f, 0.5f, 4.f}}) {
        PhysicsWorld w;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.mass = c.mass;
        def.linearDrag = c.drag;
        BodyId b = w.createBody(def);
        ShapeDef shape;
        shape.geometry.size = {3.f, 7.f};
        w.createShape(b, shape);

        w.addForce(b, {c.force, 0.f});
        w.step(kStep);
        // Box2D adds the force first and then divides by 1 + drag * step. For the first case that
        // is 10 / 1 * 0.02 / 1.04, about 0.1923, where plain acceleration would give 0.2.
        float firstStep = c.force / c.mass * kStep / (1.f + c.drag * kStep);
        EXPECT_NEAR(w.velocity(b).x, firstStep, 1e-5f) << "F=" << c.force << " m=" << c.mass;

        // The force has to be added again before each step because it is used up by one. 1500
        // steps are 30 seconds, many times the slowest settling time of about one second at drag
        // 1.
        for (int i = 0; i < 1500; ++i) {
            w.addForce(b, {c.force, 0.f});
            w.step(kStep);
        }
        // The speed stops changing when v * (1 + drag * step) equals v + F / m * step. The step
        // length cancels out and leaves F / (m * drag).
        float terminal = c.force / (c.mass * c.drag);
        EXPECT_NEAR(w.velocity(b).x, terminal, terminal * 1e-3f) << "F=" << c.force << " m=" << c.mass;
        EXPECT_NEAR(w.velocity(b).y, 0.f, 1e-6f);
    }
}

TEST_F(PhysicsWorldTest, ForceActsForOneStepOnly) {
    BodyId b = body(BodyType::Dynamic);
    box(b, {1, 1});
    world.addForce(b, {0.f, 5.f});
    world.step(kStep);
    Vec2 after = world.velocity(b);
    world.step(kStep);
    // No force was added before the second step, so equal speeds show that the first one was
    // cleared and that a body has no drag by default.
    EXPECT_FLOAT_EQ(world.velocity(b).y, after.y);
    EXPECT_NEAR(after.y, 5.f * kStep, 1e-6f);
}

// The set mass is what forces see, whatever the size of the shapes or whether they are sensors.
TEST_F(PhysicsWorldTest, MassComesFromTheBodyNotFromShapeArea) {
    struct Case {
        ShapeKind kind;
        float size;
        bool sensor;
        float mass;
    };
    // The first two boxes differ in area from 0.04 to 400 but share mass 2, so both must reach 8 /
    // 2 * 0.02 = 0.08. The last case is a sensor and still answers to its set mass of 4.
    for (Case c : {Case{ShapeKind::Box, 0.2f, false, 2.f}, Case{ShapeKind::Box, 20.f, false, 2.f},
                   Case{ShapeKind::Circle, 5.f, false, 0.5f}, Case{ShapeKind::Circle, 1.f, true, 4.f}}) {
        PhysicsWorld w;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.mass = c.mass;
        BodyId b = w.createBody(def);
        ShapeDef shape;
        shape.geometry.kind = c.kind;
        shape.geometry.size = {c.size, c.size};
        shape.geometry.radius = c.size;
        shape.sensor = c.sensor;
        w.createShape(b, shape);
        w.addForce(b, {8.f, 0.f});
        w.step(kStep);
        EXPECT_NEAR(w.velocity(b).x, 8.f / c.mass * kStep, 1e-5f) << "size " << c.size;
    }
}

// Box2D works out mass from the fixtures again when they are removed or when rotation is fixed, so
// the set mass must be put back after each such change. The calls here go through reshaping,
// disabling and freezing, with an off-centre second box to upset the balance as well.
TEST_F(PhysicsWorldTest, MassSurvivesShapeAndRotationChanges) {
    BodyId b = body(BodyType::Dynamic, {0, 0}, 3.f);
    ShapeId s = box(b, {1, 1});
    box(b, {4, 4}, false, {2, 0});
    world.setFreezeRotation(b, true);
    world.setShapeGeometry(s, ShapeGeometry{ShapeKind::Box, {0, 0}, {9, 9}, 0.5f, 0.f});
    world.setShapeEnabled(s, false);
    world.addForce(b, {3.f, 0.f});
    world.step(kStep);
    // A force of 3 on a mass of 3 gives an acceleration of 1, so the speed after one step equals
    // the step length.
    EXPECT_NEAR(world.velocity(b).x, kStep, 1e-5f);
    EXPECT_FLOAT_EQ(world.mass(b), 3.f);
}

// NaN is tried apart from zero and negative values because it compares false with everything: a
// plain test for mass <= 0 would let it through. A refused value leaves the earlier mass of 2 in
// place.
TEST_F(PhysicsWorldTest, BadMassIsRefused) {
    BodyId b = body(BodyType::Dynamic, {0, 0}, 2.f);
    world.setMass(b, 0.f);
    world.setMass(b, -1.f);
    world.setMass(b, NAN);
    EXPECT_FLOAT_EQ(world.mass(b), 2.f);
}

TEST_F(PhysicsWorldTest, YawIsClockwiseSeenFromAbove) {
    BodyId b = body(BodyType::Static);
    // A box long along its own forward (z) axis.
    box(b, {0.5f, 4.f});
    // The box reaches 2 units along its length and 0.25 across. Once turned, it covers x = 1.5 and
    // no longer covers 1.5 on the other axis.
    world.setTransform(b, {0, 0}, 90.f);
    EXPECT_NEAR(world.yaw(b), 90.f, 1e-4f);
    // Turned a quarter clockwise, forward points to world +x.
    EXPECT_EQ(world.overlapCircle({1.5f, 0.f}, 0.1f).size(), 1u);
    EXPECT_TRUE(world.overlapCircle({0.f, 1.5f}, 0.1f).empty());

    BodyId spinner = body(BodyType::Kinematic);
    world.setAngularVelocity(spinner, 1.f);
    world.step(0.5f);
    // Spin is given in radians a second while yaw is read in degrees: 1 for half a second is 0.5
    // radians, about 28.65 degrees.
    EXPECT_NEAR(world.yaw(spinner), 0.5f * math::kRad2Deg, 1e-3f);
    EXPECT_NEAR(world.angularVelocity(spinner), 1.f, 1e-6f);
}

TEST_F(PhysicsWorldTest, ShapeCentreAndTurnAreInTheBodyFrame) {
    BodyId b = body(BodyType::Static, {10, 0});
    ShapeDef def;
    def.geometry.kind = ShapeKind::Box;
    // Long and thin, so a query can tell which way it lies: after the local turn it spans x 7 to
    // 13 at height 5 and is 0.1 thick on either side of that line.
    def.geometry.size = {0.2f, 6.f};
    def.geometry.center = {0.f, 5.f};
    def.geometry.yaw = 90.f;
    world.createShape(b, def);
    // Centre (0, 5) in the body frame is world (10, 5); the local quarter turn lays the box along x.
    EXPECT_EQ(world.overlapCircle({12.5f, 5.f}, 0.05f).size(), 1u);
    EXPECT_TRUE(world.overlapCircle({10.f, 7.5f}, 0.05f).empty());
    // The body's turn and the shape's own turn add up to 180 degrees, which brings the long side
    // back along z, from -3 to 3 at x = 15.
    world.setTransform(b, {10, 0}, 90.f);
    // The body's own turn carries the centre to world (15, 0) and the box along z.
    EXPECT_EQ(world.overlapCircle({15.f, -2.5f}, 0.05f).size(), 1u);
    EXPECT_TRUE(world.overlapCircle({12.5f, 5.f}, 0.05f).empty());
}

TEST_F(PhysicsWorldTest, OverlapTestsTheTrueShapeAndReturnsCreationOrder) {
    BodyId far = body(BodyType::Static, {5, 0});
    ShapeId square = box(far, {2, 2});
    BodyId near = body(BodyType::Dynamic, {0, 0});
    ShapeId round = circle(near, 1.f, true);
    BodyId turned = body(BodyType::Static, {4.6f, 2.6f});
    ShapeId diamond = box(turned, {1, 1});
    world.setTransform(turned, {4.6f, 2.6f}, 45.f);

    // The diamond's bounding box reaches the query circle; the diamond itself does not.
    auto hits = world.overlapCircle({3.f, 0.f}, 2.05f);
    // The square's near side is 1 from the query centre and the round shape's edge is 2, both
    // within 2.05. The diamond's nearest point, its lower corner at about (4.6, 1.89), is some
    // 2.48 away, so a test by bounds alone would not be enough to reject it.
    EXPECT_EQ(hits, (std::vector<ShapeId>{square, round}));

    // Re-creating the square's fixture makes it the newest in the broad phase, not in the order.
    world.setShapeEnabled(square, false);
    world.setShapeEnabled(square, true);
    // This wider circle reaches all three shapes, and the result keeps the square first although
    // it was the last to be enabled.
    auto all = world.overlapCircle({2.5f, 1.f}, 3.f);
    EXPECT_EQ(all, (std::vector<ShapeId>{square, round, diamond}));
}

TEST_F(PhysicsWorldTest, OverlapEdgeOfACircleShape) {
    BodyId b = body(BodyType::Static, {0, 0});
    circle(b, 1.f);
    struct Case {
        Vec2 centre;
        float radius;
        bool hit;
    };
    // The shape has radius 1, so a query of radius 2 reaches it from 2.9 but not from 3.1. Radius
    // 0 asks about a single point, and a negative radius still finds a shape that covers the
    // centre. A centre or radius that is not finite finds nothing, instead of passing bad numbers
    // on to Box2D.
    for (Case c : {Case{{2.9f, 0}, 2.f, true}, Case{{3.1f, 0}, 2.f, false}, Case{{0.5f, 0}, 0.f, true},
                   Case{{0, 0}, -1.f, true}, Case{{NAN, 0}, 1.f, false}, Case{{0, 0}, INFINITY, false}}) {
        EXPECT_EQ(!world.overlapCircle(c.centre, c.radius).empty(), c.hit) << c.centre.x << " r=" << c.radius;
    }
}

// Box2D reports a contact only when a dynamic body takes part; the recorder keeps the sensor ones.
TEST_F(PhysicsWorldTest, SensorContactsByBodyKind) {
    struct Case {
        BodyType sensorBody;
        bool sensor;
        BodyType otherBody;
        bool otherSensor;
        std::size_t contacts;
    };
    // The kinematic sensor against a static or kinematic body gives nothing because neither side
    // is dynamic. The last case does touch, but with no sensor in the pair it is not recorded.
    for (Case c : {Case{BodyType::Kinematic, true, BodyType::Dynamic, false, 1},
                   Case{BodyType::Static, true, BodyType::Dynamic, false, 1},
                   Case{BodyType::Dynamic, true, BodyType::Dynamic, true, 1},
                   Case{BodyType::Kinematic, true, BodyType::Static, false, 0},
                   Case{BodyType::Kinematic, true, BodyType::Kinematic, false, 0},
                   Case{BodyType::Dynamic, false, BodyType::Dynamic, false, 0}}) {
        PhysicsWorld w;
        BodyDef a;
        a.type = c.sensorBody;
        BodyDef b;
        b.type = c.otherBody;
        // Half a unit apart, the two default shapes overlap from the start, so the counts depend
        // on the kinds of body and not on movement.
        b.position = {0.5f, 0.f};
        ShapeDef sa;
        sa.sensor = c.sensor;
        ShapeDef sb;
        sb.sensor = c.otherSensor;
        ShapeId ia = w.createShape(w.createBody(a), sa);
        ShapeId ib = w.createShape(w.createBody(b), sb);
        w.step(kStep);
        auto contacts = w.takeContacts();
        ASSERT_EQ(contacts.size(), c.contacts)
            << static_cast<int>(c.sensorBody) << " vs " << static_cast<int>(c.otherBody);
        if (!contacts.empty()) {
            // Either shape may come first in the pair, so both orders are accepted.
            EXPECT_TRUE((contacts[0].a == ia && contacts[0].b == ib) ||
                        (contacts[0].a == ib && contacts[0].b == ia));
        }
        w.step(kStep);
        EXPECT_TRUE(w.takeContacts().empty()) << "a touching pair is reported once";
    }
}

// A sleeping ship and a resting kinematic ball both sleep; teleporting the ball must wake it.
TEST_F(PhysicsWorldTest, TeleportedKinematicSensorPassingASleepingBodyEntersOnce) {
    BodyId ship = body(BodyType::Dynamic, {0, 0});
    ShapeId hull = box(ship, {2, 6});
    BodyId ball = body(BodyType::Kinematic, {-10, 0});
    ShapeId core = circle(ball, 0.25f, true);
    run(100);
    // The test depends on both bodies being asleep, so it stops here if they are not; an awake
    // ship would find the ball without being woken.
    ASSERT_FALSE(world.isAwake(ship));
    ASSERT_FALSE(world.isAwake(ball));
    world.takeContacts();

    std::vector<SensorContact> seen;
    // The ball overlaps the hull while its x is within 1.25 of the centre, so at five stops, from
    // -1 to 1. One enter is expected for the whole pass, not one for each step spent inside. Half
    // steps are exact in float, so the loop does reach 10.
    for (float x = -10.f; x <= 10.f; x += 0.5f) {
        world.setTransform(ball, {x, 0.f}, 0.f);
        world.step(kStep);
        for (const SensorContact& c : world.takeContacts()) seen.push_back(c);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE((seen[0].a == hull && seen[0].b == core) || (seen[0].a == core && seen[0].b == hull));
}

TEST_F(PhysicsWorldTest, StaticSensorMovedOntoASleepingBodyWakesIt) {
    BodyId ship = body(BodyType::Dynamic, {0, 0});
    box(ship, {2, 2});
    BodyId block = body(BodyType::Static, {50, 0});
    box(block, {4, 4}, true);
    run(100);
    ASSERT_FALSE(world.isAwake(ship));
    world.takeContacts();
    // The block now spans x -1 to 3 and covers the ship. Box2D does not update a contact between a
    // sleeping body and a static one, so moving the block has to wake the ship for the enter to be
    // noticed.
    world.setTransform(block, {1, 0}, 0.f);
    world.step(kStep);
    EXPECT_EQ(world.takeContacts().size(), 1u);
}

TEST_F(PhysicsWorldTest, DisabledShapeLeavesContactsAndQueriesAndKeepsItsId) {
    BodyId ship = body(BodyType::Dynamic, {0, 0});
    ShapeId hull = box(ship, {2, 2});
    BodyId first = body(BodyType::Static, {20, 0});
    ShapeId before = box(first, {1, 1});
    BodyId trigger = body(BodyType::Static, {0, 0});
    ShapeId volume = box(trigger, {4, 4}, true);

    // Switched off before the first step, the hull has not touched the volume yet, so the enter
    // after it is enabled is the first for this pair.
    world.setShapeEnabled(hull, false);
    world.step(kStep);
    EXPECT_TRUE(world.takeContacts().empty());
    EXPECT_EQ(world.overlapCircle({0, 0}, 0.5f), std::vector<ShapeId>{volume});
    // Disabling takes the shape out of the simulation but not out of the world: the id stays valid
    // and can still be asked about.
    EXPECT_TRUE(world.hasShape(hull));
    EXPECT_FALSE(world.shapeEnabled(hull));

    world.setShapeEnabled(hull, true);
    world.step(kStep);
    EXPECT_EQ(world.takeContacts().size(), 1u) << "enabled again inside the trigger: a new enter";
    auto hits = world.overlapCircle({0, 0}, 30.f);
    // The hull returns to first place, because results follow the order of creation and not the
    // order in which shapes were enabled.
    EXPECT_EQ(hits, (std::vector<ShapeId>{hull, before, volume}));
}

TEST_F(PhysicsWorldTest, ReshapingATouchingSensorDoesNotEnterAgain) {
    BodyId ship = body(BodyType::Dynamic, {0, 0});
    box(ship, {2, 2});
    BodyId ball = body(BodyType::Kinematic, {1.2f, 0});
    ShapeId core = circle(ball, 0.5f, true);
    world.step(kStep);
    ASSERT_EQ(world.takeContacts().size(), 1u);
    // Box2D cannot change a fixture to any geometry in place, so a rebuilt one begins a new
    // contact. The pair was touching before and still is, so that new contact must not be
    // reported.
    world.setShapeGeometry(core, ShapeGeometry{ShapeKind::Circle, {0, 0}, {1, 1}, 3.f, 0.f});
    world.step(kStep);
    EXPECT_TRUE(world.takeContacts().empty());
    // A point query at 3.9 proves the new size is in use: the circle now reaches 1.2 + 3 = 4.2,
    // where the old one stopped at 1.7.
    EXPECT_EQ(world.overlapCircle({3.9f, 0}, 0.f), std::vector<ShapeId>{core});
}

// Static shapes share one body; each is rebuilt alone when it changes, so a touching one must not
// enter again while a neighbour on the same body that comes to touch does.
TEST_F(PhysicsWorldTest, StaticSensorsSharingABodyReshapeOneAtATime) {
    BodyId ship = body(BodyType::Dynamic, {0, 0});
    ShapeId hull = box(ship, {2, 2});
    BodyId ground = body(BodyType::Static);
    ShapeId near = box(ground, {4, 4}, true);
    // At x = 20 this shape is clear of the ship, so the first step has one enter, from the other
    // sensor.
    ShapeId far = box(ground, {2, 2}, true, {20, 0});
    world.step(kStep);
    ASSERT_EQ(world.takeContacts().size(), 1u);

    // Grown and turned, this sensor still covers the ship, so it stays silent. The next call
    // brings the other from 20 to the span 0 to 2, onto the hull, and that is a real enter.
    world.setShapeGeometry(near, ShapeGeometry{ShapeKind::Box, {1, 0}, {6, 6}, 0.5f, 30.f});
    world.setShapeGeometry(far, ShapeGeometry{ShapeKind::Box, {1, 0}, {2, 2}, 0.5f, 0.f});
    world.step(kStep);
    auto contacts = world.takeContacts();
    ASSERT_EQ(contacts.size(), 1u) << "only the shape that came to the ship enters";
    EXPECT_TRUE((contacts[0].a == far && contacts[0].b == hull) ||
                (contacts[0].a == hull && contacts[0].b == far));
    // The enlarged sensor still covers x = 3.5, while its neighbour ends at 2, so each shape got
    // its own geometry.
    EXPECT_EQ(world.overlapCircle({3.5f, 0}, 0.f), std::vector<ShapeId>{near});

    // Here the hull really leaves and returns, and one sensor is reshaped before the same step.
    // Keeping quiet about the reshaped sensor must not swallow its new enter, so two are expected.
    world.setShapeEnabled(hull, false);
    world.setShapeEnabled(hull, true);
    world.setShapeGeometry(near, ShapeGeometry{ShapeKind::Box, {0, 0}, {6, 6}, 0.5f, 0.f});
    world.step(kStep);
    EXPECT_EQ(world.takeContacts().size(), 2u) << "a shape enabled again enters both sensors anew";
}

TEST_F(PhysicsWorldTest, ShapeCreatedInsideASensorEntersOnTheNextStep) {
    BodyId trigger = body(BodyType::Static, {0, 0});
    box(trigger, {10, 10}, true);
    run(100);
    BodyId ship = body(BodyType::Dynamic, {1, 1});
    box(ship, {1, 1});
    // Creating a shape inside a sensor reports nothing by itself; the enter is found by the step
    // that follows.
    EXPECT_TRUE(world.takeContacts().empty());
    world.step(kStep);
    EXPECT_EQ(world.takeContacts().size(), 1u);
}

TEST_F(PhysicsWorldTest, FreezeRotationStopsAGlancingBlowFromTurningTheBody) {
    for (bool freeze : {false, true}) {
        PhysicsWorld w;
        BodyDef def;
        def.type = BodyType::Dynamic;
        def.freezeRotation = freeze;
        BodyId ship = w.createBody(def);
        w.createShape(ship, ShapeDef{});
        BodyDef wall;
        // The wall stands off the ship's line of travel, so the blow lands away from its centre
        // and tends to turn it. At speed 5 the ship would cover 5 units in the 50 steps, enough to
        // reach the wall at x = 3.
        wall.position = {3.f, 0.9f};
        w.createShape(w.createBody(wall), ShapeDef{});
        w.setVelocity(ship, {5.f, 0.f});
        for (int i = 0; i < 50; ++i) w.step(kStep);
        if (freeze) {
            EXPECT_FLOAT_EQ(w.yaw(ship), 0.f);
        } else {
            // The free ship has to turn by more than a degree, which shows that the blow happened
            // and that the frozen case was put to a real test.
            EXPECT_GT(std::fabs(w.yaw(ship)), 1.f);
        }
    }
}

TEST_F(PhysicsWorldTest, FrozenPositionAxisStaysPut) {
    BodyId b = body(BodyType::Dynamic, {2, 3});
    box(b, {1, 1});
    // One axis is frozen and the other left free, so the same diagonal force shows both that x is
    // held and that y still moves.
    world.setFreezePosition(b, true, false);
    for (int i = 0; i < 20; ++i) {
        world.addForce(b, {4.f, 4.f});
        world.step(kStep);
    }
    EXPECT_FLOAT_EQ(world.position(b).x, 2.f);
    EXPECT_FLOAT_EQ(world.velocity(b).x, 0.f);
    // Speed grows by 0.08 a step, so after 20 steps the body has gone about 0.34 along y, well
    // past the 0.1 asked for.
    EXPECT_GT(world.position(b).y, 3.1f);
}

TEST_F(PhysicsWorldTest, KinematicAndStaticBodiesIgnoreForces) {
    // The force and the impulse are tried in the same step, so neither may move the body.
    for (BodyType t : {BodyType::Kinematic, BodyType::Static}) {
        BodyId b = body(t, {1, 1});
        box(b, {1, 1});
        world.addForce(b, {100.f, 0.f});
        world.addImpulse(b, {100.f, 0.f});
        world.step(kStep);
        EXPECT_EQ(world.position(b), Vec2(1, 1));
    }
}

TEST_F(PhysicsWorldTest, DestroyingABodyTakesItsShapes) {
    BodyId b = body(BodyType::Dynamic);
    ShapeId s1 = box(b, {1, 1});
    ShapeId s2 = circle(b, 1.f, true);
    BodyId other = body(BodyType::Static);
    ShapeId kept = box(other, {1, 1});
    world.destroyBody(b);
    EXPECT_FALSE(world.hasBody(b));
    EXPECT_FALSE(world.hasShape(s1));
    EXPECT_FALSE(world.hasShape(s2));
    EXPECT_EQ(world.overlapCircle({0, 0}, 1.f), std::vector<ShapeId>{kept});
    // Calls with the ids of a destroyed shape or body must do nothing. The count of 1 at the end
    // shows that they neither failed nor took away the shape that was kept.
    world.destroyShape(s1);
    world.setTransform(b, {1, 1}, 0);
    world.step(kStep);
    EXPECT_EQ(world.shapeCount(), 1u);
}

TEST_F(PhysicsWorldTest, ShapeMovedToAnotherBodyKeepsItsIdAndFollowsIt) {
    BodyId a = body(BodyType::Static, {0, 0});
    BodyId b = body(BodyType::Dynamic, {10, 0});
    ShapeId first = box(a, {1, 1});
    ShapeId moving = box(a, {1, 1}, false, {0, 0});
    world.setShapeBody(moving, b);
    EXPECT_EQ(world.shapeBody(moving), b);
    // The centre is kept in the body frame, so the shape turns up at its new body's place, (10,
    // 0), without a step.
    EXPECT_EQ(world.overlapCircle({10, 0}, 0.1f), std::vector<ShapeId>{moving});
    EXPECT_EQ(world.overlapCircle({0, 0}, 20.f), (std::vector<ShapeId>{first, moving}));
    // The old owner must have let go of the shape, or destroying it would take the moved shape
    // along.
    world.destroyBody(a);
    EXPECT_TRUE(world.hasShape(moving));
}

// The body keeps its own list of shapes; it must follow moves, removals and disabled shapes.
TEST_F(PhysicsWorldTest, BodyShapesFollowMovesRemovalsAndDisabledShapes) {
    BodyId a = body(BodyType::Static);
    BodyId b = body(BodyType::Dynamic, {5, 0});
    ShapeId s1 = box(a, {1, 1});
    ShapeId s2 = box(b, {1, 1});
    ShapeId s3 = box(a, {1, 1});
    ShapeId gone = box(a, {1, 1});
    world.setShapeEnabled(s3, false);
    world.destroyShape(gone);
    world.setShapeBody(s1, b);
    // The disabled shape is still listed: a body owns its shapes whether or not they take part in
    // the simulation.
    EXPECT_EQ(world.bodyShapes(a), std::vector<ShapeId>{s3});
    // The shape that joined last is listed first, because the list is given in order of creation
    // across the whole world and not in order of arrival.
    EXPECT_EQ(world.bodyShapes(b), (std::vector<ShapeId>{s1, s2}));
    world.setShapeBody(s1, a);
    EXPECT_EQ(world.bodyShapes(a), (std::vector<ShapeId>{s1, s3}));
    // A body takes its disabled shapes with it as well, and asking for the shapes of a destroyed
    // body gives an empty list.
    world.destroyBody(a);
    EXPECT_FALSE(world.hasShape(s1));
    EXPECT_FALSE(world.hasShape(s3));
    EXPECT_TRUE(world.hasShape(s2));
    EXPECT_TRUE(world.bodyShapes(a).empty());
    EXPECT_EQ(world.shapeCount(), 1u);
}

// Shapes leave a body by swapping the last one into their place, so every order of removal must leave
// the others known, on the right body and destroyed with it.
TEST_F(PhysicsWorldTest, ShapesLeaveABodyInAnyOrder) {
    // The numbers in removed are places in the order of creation, and they go on meaning the same
    // shapes while others leave.
    struct Case {
        const char* name;
        std::vector<int> removed;
    };
    // Removing the last shape leaves nothing to swap. Going first to last keeps moving shapes that
    // were swapped already, so an out-of-date stored place would show there.
    for (const Case& c : {Case{"first", {0}}, Case{"last", {5}}, Case{"first to last", {0, 1, 2, 3, 4, 5}},
                          Case{"last to first", {5, 4, 3, 2, 1, 0}}, Case{"alternate", {1, 3, 0, 5}},
                          Case{"middle out", {2, 3, 1, 4}}}) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        BodyDef def;
        const BodyId ground = w.createBody(def);
        def.type = BodyType::Dynamic;
        const BodyId other = w.createBody(def);
        std::vector<ShapeId> shapes;
        for (int i = 0; i < 6; ++i) {
            ShapeDef sd;
            sd.geometry.center = {10.f * static_cast<float>(i), 0.f};
            shapes.push_back(w.createShape(ground, sd));
        }
        std::vector<ShapeId> kept = shapes;
        for (int i : c.removed) {
            const ShapeId s = shapes[static_cast<std::size_t>(i)];
            // Even places are destroyed and odd ones move to the other body, so both ways of
            // leaving are mixed. In the alternate case 0 is destroyed, 1, 3 and 5 move, and 2 and
            // 4 stay.
            if (i % 2 == 0) {
                w.destroyShape(s);
            } else {
                w.setShapeBody(s, other);
            }
            std::erase(kept, s);
        }
        // std::erase keeps the order of what remains, so this also asks bodyShapes for creation
        // order, however the removals shuffled the body's own list.
        EXPECT_EQ(w.bodyShapes(ground), kept);
        EXPECT_EQ(w.bodyShapeCount(ground), kept.size());
        for (ShapeId s : kept) EXPECT_EQ(w.shapeBody(s), ground);
        w.destroyBody(ground);
        for (ShapeId s : kept) EXPECT_FALSE(w.hasShape(s));
        // With the ground gone, what is left is what moved away: three shapes in the alternate
        // case, none when only the first was removed.
        EXPECT_EQ(w.shapeCount(), w.bodyShapeCount(other));
    }
}

TEST_F(PhysicsWorldTest, SwitchedOffBodyKeepsItsShapesOutOfContactsAndQueries) {
    BodyId ship = body(BodyType::Dynamic, {0, 0});
    ShapeId hull = box(ship, {2, 6});
    BodyId ball = body(BodyType::Kinematic, {0, 0});
    ShapeId core = circle(ball, 0.25f, true);
    world.step(kStep);
    ASSERT_EQ(world.takeContacts().size(), 1u);

    world.setBodyEnabled(ball, false);
    EXPECT_FALSE(world.bodyEnabled(ball));
    EXPECT_TRUE(world.hasShape(core));
    EXPECT_EQ(world.bodyShapes(ball), std::vector<ShapeId>{core});
    EXPECT_EQ(world.overlapCircle({0, 0}, 0.5f), std::vector<ShapeId>{hull});
    // A body that is switched off still takes a new transform; the position check further down
    // shows that it is kept for when the body returns.
    world.setTransform(ball, {0.5f, 1.f}, 0.f);
    run(5);
    EXPECT_TRUE(world.takeContacts().empty()) << "moved while switched off, it touches nothing";

    world.setBodyEnabled(ball, true);
    world.step(kStep);
    EXPECT_EQ(world.takeContacts().size(), 1u) << "switched on inside the ship: a new enter";
    EXPECT_EQ(world.overlapCircle({0.5f, 1.f}, 0.1f), (std::vector<ShapeId>{hull, core}));
    EXPECT_EQ(world.position(ball), Vec2(0.5f, 1.f));

    world.setBodyEnabled(ship, false);
    // Two seconds without the ship give the ball time to fall asleep, so the ship's return has to
    // be noticed by a body at rest.
    run(100);
    world.setBodyEnabled(ship, true);
    world.setTransform(ship, {0.f, 0.f}, 0.f);
    world.step(kStep);
    EXPECT_EQ(world.takeContacts().size(), 1u) << "the ship's own shapes come back too";
    world.destroyBody(ball);
    EXPECT_FALSE(world.hasShape(core));
    // Enabling a destroyed body must not bring it back, and a dead id reads as not enabled.
    world.setBodyEnabled(ball, true);
    EXPECT_FALSE(world.bodyEnabled(ball));
}

// Ids of destroyed bodies stay dead though a new body takes the place the old one had.
TEST_F(PhysicsWorldTest, AStaleBodyIdNeverReachesTheBodyMadeAfterIt) {
    BodyId old = body(BodyType::Dynamic, {1, 1});
    box(old, {1, 1});
    world.destroyBody(old);
    // Each round reuses the place freed by the one before, so ids have to differ on repeated reuse
    // and not just on the first.
    for (int round = 0; round < 3; ++round) {
        BodyId fresh = body(BodyType::Dynamic, {5, 5});
        ShapeId hull = box(fresh, {1, 1});
        EXPECT_NE(fresh, old);
        EXPECT_FALSE(world.hasBody(old));
        // Each of these three calls would do visible damage if the old id led to the new body: it
        // would be moved, switched off or destroyed. The checks below look for all three.
        world.setTransform(old, {-9, -9}, 0.f);
        world.setBodyEnabled(old, false);
        world.destroyBody(old);
        EXPECT_TRUE(world.hasBody(fresh));
        EXPECT_TRUE(world.bodyEnabled(fresh));
        EXPECT_EQ(world.position(fresh), Vec2(5, 5));
        EXPECT_EQ(world.shapeBody(hull), fresh);
        EXPECT_EQ(world.bodyCount(), 1u);
        // The body destroyed here supplies the stale id for the next round.
        old = fresh;
        world.destroyBody(fresh);
    }
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(PhysicsWorldTest, FrozenAxesCanBeLiftedAndFrozenBodiesDestroyed) {
    BodyId gone = body(BodyType::Dynamic, {-5, 0});
    box(gone, {1, 1});
    world.setFreezePosition(gone, true, true);
    BodyId b = body(BodyType::Dynamic, {2, 3});
    box(b, {1, 1});
    world.setFreezePosition(b, true, true);
    // Destroying a frozen body must leave the freeze on the other one as it was, which the unmoved
    // position after the push confirms.
    world.destroyBody(gone);
    world.addForce(b, {4.f, 4.f});
    world.step(kStep);
    EXPECT_EQ(world.position(b), Vec2(2, 3));
    world.setFreezePosition(b, false, false);
    // The earlier force was spent on the frozen step, so a new one is needed to show that both
    // axes are free again.
    world.addForce(b, {4.f, 4.f});
    world.step(kStep);
    EXPECT_GT(world.position(b).x, 2.f);
    EXPECT_GT(world.position(b).y, 3.f);
}

TEST_F(PhysicsWorldTest, NumbersThatAreNotNumbersAreIgnored) {
    BodyId b = body(BodyType::Dynamic, {1, 2});
    box(b, {1, 1});
    world.setTransform(b, {NAN, 0}, 0);
    world.setTransform(b, {0, 0}, INFINITY);
    // One bad component refuses the whole call: the valid 1 along y is dropped too, which is why
    // the final velocity is zero on both axes.
    world.addForce(b, {NAN, 1});
    world.setVelocity(b, {INFINITY, 0});
    world.setAngularVelocity(b, NAN);
    // A normal step first, since a stored NaN would spread into the position as soon as the body
    // is moved. The two bad step lengths after it must leave the world as it is.
    world.step(kStep);
    world.step(NAN);
    world.step(-1.f);
    EXPECT_EQ(world.position(b), Vec2(1, 2));
    EXPECT_EQ(world.velocity(b), Vec2(0, 0));
}

}  // namespace
}  // namespace bs
