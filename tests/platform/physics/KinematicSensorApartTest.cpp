/*
 * Checks that the PhysicsWorld option for keeping resting kinematic sensors apart changes no
 * visible result. The random test goes through Twin, which applies each operation to both worlds
 * and hands back one answer, so a single set of ids drives the pair. The two table tests build a
 * ShipAndBall for each setting and check exact numbers of enters, since comparing the worlds alone
 * would accept the same mistake made by both. All of them follow one cycle: change something,
 * step, then drain the contacts with takeContacts, because enters are found by the step and not by
 * the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

// Kinematic sensor bodies at rest are kept out of Box2D's broad phase. These tests drive a world
// that does so and one that leaves them to Box2D through the same operations and require the same
// contacts, queries and sleep from both.
namespace bs {
namespace {

// Step length in seconds: the 400 random steps below cover 8 simulated seconds and the 60 steps of
// rest cover 1.2.
constexpr float kStep = 0.02f;

using Pair = std::pair<std::uint32_t, std::uint32_t>;

// The two worlds may name the sides of a contact in opposite order, so the smaller id goes first:
// a=7, b=3 and a=3, b=7 both become {3, 7}.
Pair unordered(const SensorContact& c) {
    return c.a.value < c.b.value ? Pair{c.a.value, c.b.value} : Pair{c.b.value, c.a.value};
}

// The same bodies and shapes, made in the same order, in both worlds; ids match one to one.
class Twin {
public:
    // The flag is the one difference between the two worlds, so a mismatch later on comes from how
    // resting sensors are kept.
    Twin() : apart_(PhysicsWorld::Options{true}), boxed_(PhysicsWorld::Options{false}) {}

    // Runs f once on each world and returns what apart_ gave; the result from boxed_ is dropped.
    // Since f runs twice, it must not draw random numbers or change what it captures, or the
    // worlds would receive different operations. Callers draw their values first and capture them.
    template <typename F>
    auto both(F&& f) {
        f(boxed_);
        return f(apart_);
    }

    BodyId body(BodyType type, Vec2 at) {
        BodyDef def;
        def.type = type;
        def.position = at;
        return both([&](PhysicsWorld& w) { return w.createBody(def); });
    }
    // One number sizes either kind: size 2 gives a box 2 by 4 or a circle of radius 1, as wide as
    // the box. The id returned is used on both worlds, which works as long as everything is
    // created through this class.
    ShapeId shape(BodyId b, ShapeKind kind, float size, bool sensor) {
        ShapeDef def;
        def.geometry.kind = kind;
        def.geometry.size = {size, 2.f * size};
        def.geometry.radius = size * 0.5f;
        def.sensor = sensor;
        return both([&](PhysicsWorld& w) { return w.createShape(b, def); });
    }

    // Steps both and returns the contacts of the step, which must be the same pairs in both.
    std::vector<Pair> step(const std::string& where) {
        // Both worlds are drained after each step, so a comparison covers that step's enters. The
        // lists are sorted because the order of discovery may differ, but duplicates are kept: a
        // pair reported twice by one world and once by the other fails.
        apart_.step(kStep);
        boxed_.step(kStep);
        std::vector<Pair> a, b;
        for (const SensorContact& c : apart_.takeContacts()) a.push_back(unordered(c));
        for (const SensorContact& c : boxed_.takeContacts()) b.push_back(unordered(c));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        // An EXPECT, since a gtest ASSERT cannot return from a function that has a result; the
        // random test looks at HasFailure afterwards instead.
        EXPECT_EQ(a, b) << where;
        return a;
    }

    // Compares the state that contacts do not show. The overlap results are compared as lists, so
    // the order of the ids has to agree as well as the set.
    void expectSame(const std::vector<BodyId>& bodies, const std::vector<Vec2>& probes, const std::string& where) {
        for (BodyId b : bodies) {
            EXPECT_EQ(apart_.isAwake(b), boxed_.isAwake(b)) << where << ", body " << b.value;
            EXPECT_EQ(apart_.position(b), boxed_.position(b)) << where << ", body " << b.value;
            EXPECT_EQ(apart_.bodyEnabled(b), boxed_.bodyEnabled(b)) << where << ", body " << b.value;
        }
        for (Vec2 p : probes)
            EXPECT_EQ(apart_.overlapCircle(p, 1.5f), boxed_.overlapCircle(p, 1.5f)) << where << " at " << p.x << "," << p.y;
    }

private:
    PhysicsWorld apart_;
    PhysicsWorld boxed_;
};

// A ship with a ball touching it, in a world that keeps such balls apart or not; the first step's
// enter is taken.
struct ShipAndBall {
    // With the hull 2 wide around the origin and the ball spanning x 0.25 to 0.75, the ball starts
    // well inside, so small drifts in the tests cannot end the pair.
    explicit ShipAndBall(bool apart) : w(PhysicsWorld::Options{apart}) {
        BodyDef shipDef;
        shipDef.type = BodyType::Dynamic;
        ship = w.createBody(shipDef);
        ShapeDef hullDef;
        hullDef.geometry.size = {2.f, 6.f};
        hull = w.createShape(ship, hullDef);
        BodyDef ballDef;
        ballDef.type = BodyType::Kinematic;
        ballDef.position = {0.5f, 0.f};
        ball = w.createBody(ballDef);
        ShapeDef coreDef;
        coreDef.geometry.kind = ShapeKind::Circle;
        coreDef.geometry.radius = 0.25f;
        coreDef.sensor = true;
        core = w.createShape(ball, coreDef);
        w.step(kStep);
        // Draining here leaves the tests with later enters alone. They assert that this count is 1
        // before they rely on the pair touching.
        entered = w.takeContacts().size();
    }
    PhysicsWorld w;
    BodyId ship, ball;
    ShapeId hull, core;
    std::size_t entered = 0;
};

// Balls teleported across ships, through one another and past static sensors, with every operation
// that can move a body in or out of the separate set mixed in at random.
TEST(KinematicSensorApart, RandomOperationsGiveTheSameContactsQueriesAndSleepAsBox2D) {
    // Fixed seeds let a failure be replayed. The standard fixes the output of mt19937 but not that
    // of the distributions, so a seed repeats its run on the same standard library and may give
    // another run elsewhere.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Twin twin;
        std::mt19937 rng(seed);
        // Calls inside one braced list are evaluated left to right, so {uniform(..), uniform(..)}
        // draws x before y and the sequence stays fixed.
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        // The distribution includes both ends, hence n - 1; n must not be 0, or the upper bound
        // would wrap round.
        auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };

        std::vector<BodyId> ships, balls, all;
        std::vector<ShapeId> ballShapes, shipShapes;
        for (int i = 0; i < 4; ++i) {
            BodyId s = twin.body(BodyType::Dynamic, {uniform(-8, 8), uniform(-8, 8)});
            shipShapes.push_back(twin.shape(s, ShapeKind::Box, uniform(1, 3), false));
            // Ships 1 and 3 also carry a sensor circle, so a ball can meet a sensor on a dynamic
            // body as well as a solid hull.
            if (i % 2) shipShapes.push_back(twin.shape(s, ShapeKind::Circle, uniform(1, 4), true));
            ships.push_back(s);
        }
        // A static sensor in the middle of the area. It is left out of the list of all bodies, so
        // no random operation changes it or moves a shape onto it.
        BodyId block = twin.body(BodyType::Static, {0, 0});
        twin.shape(block, ShapeKind::Box, 4.f, true);
        for (int i = 0; i < 12; ++i) {
            BodyId b = twin.body(BodyType::Kinematic, {uniform(-10, 10), uniform(-10, 10)});
            ballShapes.push_back(twin.shape(b, ShapeKind::Circle, uniform(0.3f, 1.2f), true));
            balls.push_back(b);
        }
        all = ships;
        all.insert(all.end(), balls.begin(), balls.end());
        std::vector<Vec2> probes{{0, 0}, {3, 3}, {-5, 2}, {6, -6}};

        std::size_t seen = 0;
        for (int step = 0; step < 400; ++step) {
            const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            for (BodyId b : balls) {
                // About 7 of the 12 balls jump on each step and the others stay where they are, so
                // moved and resting balls are mixed throughout.
                if (uniform(0, 1) < 0.6f) {
                    const Vec2 at{uniform(-10, 10), uniform(-10, 10)};
                    const float yaw = uniform(-180, 180);
                    twin.both([&](PhysicsWorld& w) { w.setTransform(b, at, yaw); });
                }
            }
            // 16 pushes over the run keep ships moving and waking, so contacts also begin by a
            // ship reaching a resting ball. The ship picked may be switched off or kinematic by
            // then, which both worlds must treat alike.
            if (step % 25 == 0) {
                const BodyId s = ships[pick(ships.size())];
                const Vec2 push{uniform(-30, 30), uniform(-30, 30)};
                twin.both([&](PhysicsWorld& w) { w.addImpulse(s, push); });
            }
            // Ten of the fourteen values do something; the other four leave the step to the
            // teleports alone.
            switch (pick(14)) {
                case 0: {
                    const BodyId b = balls[pick(balls.size())];
                    // Toggles read the current value from the world they change, so a state that
                    // had drifted apart would stay apart and show up in the comparisons.
                    twin.both([&](PhysicsWorld& w) { w.setBodyEnabled(b, !w.bodyEnabled(b)); });
                    break;
                }
                case 1: {
                    const BodyId b = balls[pick(balls.size())];
                    // Half the draws are exactly zero, so that balls set moving earlier also come
                    // back to rest.
                    const Vec2 v = uniform(0, 1) < 0.5f ? Vec2{0, 0} : Vec2{uniform(-5, 5), uniform(-5, 5)};
                    twin.both([&](PhysicsWorld& w) { w.setVelocity(b, v); });
                    break;
                }
                case 2: {
                    const ShapeId s = ballShapes[pick(ballShapes.size())];
                    // Turns a ball solid and back, so bodies can hold sensors, solid shapes or
                    // both once shapes have been moved between them.
                    twin.both([&](PhysicsWorld& w) { w.setShapeSensor(s, !w.shapeSensor(s)); });
                    break;
                }
                case 3: {
                    const ShapeId s = ballShapes[pick(ballShapes.size())];
                    twin.both([&](PhysicsWorld& w) { w.setShapeEnabled(s, !w.shapeEnabled(s)); });
                    break;
                }
                case 4: {
                    const ShapeId s = ballShapes[pick(ballShapes.size())];
                    ShapeGeometry g;
                    g.kind = ShapeKind::Circle;
                    g.radius = uniform(0.2f, 2.f);
                    twin.both([&](PhysicsWorld& w) { w.setShapeGeometry(s, g); });
                    break;
                }
                case 5: {
                    const BodyId b = all[pick(all.size())];
                    // Picks from ships and balls alike, so a ship can turn kinematic and a ball
                    // can turn dynamic.
                    const BodyType t = uniform(0, 1) < 0.5f ? BodyType::Kinematic : BodyType::Dynamic;
                    twin.both([&](PhysicsWorld& w) { w.setBodyType(b, t); });
                    break;
                }
                case 6: {
                    const BodyId s = ships[pick(ships.size())];
                    twin.both([&](PhysicsWorld& w) { w.setBodyEnabled(s, !w.bodyEnabled(s)); });
                    break;
                }
                case 7: {
                    const ShapeId s = shipShapes[pick(shipShapes.size())];
                    twin.both([&](PhysicsWorld& w) { w.setShapeEnabled(s, !w.shapeEnabled(s)); });
                    break;
                }
                case 8: {
                    const ShapeId s = ballShapes[pick(ballShapes.size())];
                    // The new owner may be a ship, another ball or the present body. This leaves
                    // some balls with several shapes and others with none.
                    const BodyId to = all[pick(all.size())];
                    twin.both([&](PhysicsWorld& w) { w.setShapeBody(s, to); });
                    break;
                }
                case 9: {
                    const BodyId b = balls[pick(balls.size())];
                    const float spin = uniform(0, 1) < 0.5f ? 0.f : uniform(-3, 3);
                    twin.both([&](PhysicsWorld& w) { w.setAngularVelocity(b, spin); });
                    break;
                }
                default:
                    break;
            }
            seen += twin.step(where).size();
            // Steps compare contacts each time; sleep, positions and queries are compared on every
            // twentieth step.
            if (step % 20 == 0) twin.expectSame(all, probes, where);
            // Once the worlds differ, later steps would mostly repeat the same failure, so the
            // test ends here, with the remaining seeds not run.
            if (HasFailure()) return;
        }
        // Resting for a second lets everything that can fall asleep do so in both worlds.
        for (int i = 0; i < 60; ++i) twin.step("seed " + std::to_string(seed) + " at rest");
        // The resting steps compared contacts alone, so this is where falling asleep is checked.
        twin.expectSame(all, probes, "seed " + std::to_string(seed) + " at rest");
        // Two worlds that report nothing also agree, so a minimum number of enters is needed for
        // the run to mean anything.
        EXPECT_GT(seen, 20u) << "seed " << seed << ": the balls must actually hit things";
    }
}

// A ball that touches a ship when it stops being separate (it starts moving by velocity, or gets a
// solid shape) or becomes separate again does not enter a second time.
TEST(KinematicSensorApart, MovingInAndOutOfTheSeparateSetBeginsNothing) {
    // out ends the ball's time in the separate set and back restores it. Both are plain function
    // pointers, so the lambdas in the table cannot capture anything and receive the world and ids
    // as arguments.
    struct Case {
        const char* name;
        void (*out)(PhysicsWorld&, BodyId, ShapeId);
        void (*back)(PhysicsWorld&, BodyId, ShapeId);
    };
    const Case cases[] = {
        {"by velocity", [](PhysicsWorld& w, BodyId b, ShapeId) { w.setVelocity(b, {0.01f, 0.f}); },
         [](PhysicsWorld& w, BodyId b, ShapeId) { w.setVelocity(b, {0.f, 0.f}); }},
        {"by spin", [](PhysicsWorld& w, BodyId b, ShapeId) { w.setAngularVelocity(b, 0.5f); },
         [](PhysicsWorld& w, BodyId b, ShapeId) { w.setAngularVelocity(b, 0.f); }},
        {"by a solid shape",
         [](PhysicsWorld& w, BodyId b, ShapeId) {
             ShapeDef def;
             def.geometry.kind = ShapeKind::Circle;
             def.geometry.radius = 0.05f;
             // The solid circle sits 30 units from the ball's centre, far from the ship, so it
             // changes what the body is made of without adding a touch.
             def.geometry.center = {30.f, 0.f};
             w.createShape(b, def);
         },
         [](PhysicsWorld& w, BodyId b, ShapeId core) {
             for (ShapeId s : w.bodyShapes(b))
                 if (s != core) w.destroyShape(s);
         }},
    };
    for (const Case& c : cases) {
        for (bool apart : {true, false}) {
            ShipAndBall f(apart);
            ASSERT_EQ(f.entered, 1u) << c.name;
            PhysicsWorld& w = f.w;
            const BodyId ball = f.ball;
            const ShapeId coreId = f.core;
            c.out(w, ball, coreId);
            // The ball barely moves while it is out: 0.01 units a second over two steps is 0.0004,
            // so it stays inside the hull and an enter here could not come from real movement.
            w.step(kStep);
            w.step(kStep);
            EXPECT_TRUE(w.takeContacts().empty()) << c.name << (apart ? " (apart)" : " (boxed)") << ": out";
            c.back(w, ball, coreId);
            // Undoes the small drift or turn picked up while the ball was out, so all cases go on
            // from the same pose.
            w.setTransform(ball, {0.5f, 0.f}, 0.f);
            w.step(kStep);
            w.step(kStep);
            EXPECT_TRUE(w.takeContacts().empty()) << c.name << (apart ? " (apart)" : " (boxed)") << ": back";
            // At x = 10 the ball is clear of the hull, whose side is at x = 1, and the step in
            // between lets the pair end. The single enter on return shows that the silence before
            // it was not a pair that had stopped being tracked.
            w.setTransform(ball, {10.f, 0.f}, 0.f);
            w.step(kStep);
            w.setTransform(ball, {0.5f, 0.f}, 0.f);
            w.step(kStep);
            EXPECT_EQ(w.takeContacts().size(), 1u) << c.name << (apart ? " (apart)" : " (boxed)") << ": left and came back";
        }
    }
}

// Taking either side of a touching pair out of the world and back between two steps ends the pair,
// so it enters again, as Box2D's rebuilt contact does.
TEST(KinematicSensorApart, AShapeOrBodyOffAndOnBetweenTwoStepsEntersAgain) {
    // A toggle ends with the settings it started from and takes no step, so the state seen by the
    // next step gives no hint; the change itself has to end the pair.
    struct Case {
        const char* name;
        void (*toggle)(PhysicsWorld&, BodyId ship, ShapeId hull, BodyId ball, ShapeId core);
    };
    const Case cases[] = {
        {"ship's shape", [](PhysicsWorld& w, BodyId, ShapeId hull, BodyId, ShapeId) {
             w.setShapeEnabled(hull, false);
             w.setShapeEnabled(hull, true);
         }},
        {"ship's body", [](PhysicsWorld& w, BodyId ship, ShapeId, BodyId, ShapeId) {
             w.setBodyEnabled(ship, false);
             w.setBodyEnabled(ship, true);
         }},
        {"ship's kind", [](PhysicsWorld& w, BodyId ship, ShapeId, BodyId, ShapeId) {
             w.setBodyType(ship, BodyType::Kinematic);
             w.setBodyType(ship, BodyType::Dynamic);
         }},
        {"ball's shape", [](PhysicsWorld& w, BodyId, ShapeId, BodyId, ShapeId core) {
             w.setShapeEnabled(core, false);
             w.setShapeEnabled(core, true);
         }},
        {"ball's body", [](PhysicsWorld& w, BodyId, ShapeId, BodyId ball, ShapeId) {
             w.setBodyEnabled(ball, false);
             w.setBodyEnabled(ball, true);
         }},
        {"ball's sensor flag", [](PhysicsWorld& w, BodyId, ShapeId, BodyId, ShapeId core) {
             // Turning the sensor solid and back counts as leaving too, although the shape was
             // enabled throughout.
             w.setShapeSensor(core, false);
             w.setShapeSensor(core, true);
         }},
    };
    for (const Case& c : cases) {
        for (bool apart : {true, false}) {
            ShipAndBall f(apart);
            ASSERT_EQ(f.entered, 1u) << c.name;
            PhysicsWorld& w = f.w;
            c.toggle(w, f.ship, f.hull, f.ball, f.core);
            // Puts the ship at the origin and at rest in each case, so hull and ball overlap
            // whatever the toggle did to its motion.
            w.setTransform(f.ship, {0.f, 0.f}, 0.f);
            w.setVelocity(f.ship, {0.f, 0.f});
            w.step(kStep);
            // Exactly one: 0 would mean the old pair survived the toggle, and 2 that it was
            // entered by both ways of finding contacts.
            EXPECT_EQ(w.takeContacts().size(), 1u) << c.name << (apart ? " (apart)" : " (boxed)");
        }
    }
}

}  // namespace
}  // namespace bs
