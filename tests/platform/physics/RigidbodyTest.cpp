/*
 * Checks how rigid bodies turn forces, drag, spin, constraints and mass into motion in a stepped
 * world. Each test builds an object through the scene fixture, sets up its body, advances the
 * world with steps or runSeconds, then reads velocity from the body and place from the transform.
 * Settings must be made before the steps that are to use them. Expected distances rest on a step
 * of 0.02 seconds: speed 5 covers 0.1 in one step. Tests that loop over cases share one world, so
 * they destroy each object and run a step before building the next.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace bs::test {
namespace {

class RigidbodyTest : public PhysicsScene {};

TEST_F(RigidbodyTest, DragBoundsAForcedShipAtForceOverMassTimesDrag) {
    struct Case {
        float force, mass, drag;
    };
    for (Case c : {Case{10.f, 1.f, 1.f}, Case{14.f, 2.f, 0.5f}, Case{30.f, 5.f, 3.f}}) {
        GameObject& go = ship("Player", {0.f, 1.5f, 0.f});
        Rigidbody& rb = *go.getComponent<Rigidbody>();
        rb.setMass(c.mass);
        rb.setDrag(c.drag);
        go.addComponent<Pusher>().force = {0.f, 0.f, c.force};
        // Speed nears its limit with a time constant of 1/drag, at most 2 seconds here (drag 0.5),
        // so 40 seconds leaves no measurable gap.
        world.runSeconds(40.f);
        // The limit is where drag cancels the push: 14 / (2 * 0.5) = 14 for the second case and 30
        // / (5 * 3) = 2 for the third.
        const float terminal = c.force / (c.mass * c.drag);
        EXPECT_NEAR(rb.velocity().z, terminal, terminal * 1e-3f) << c.force << "/" << c.mass << "/" << c.drag;
        EXPECT_FLOAT_EQ(rb.velocity().y, 0.f);
        EXPECT_FLOAT_EQ(go.transform().position().y, 1.5f) << "height is the transform's own";
        // Speeding up costs about 1/drag seconds of travel, so even the slowest case covers some
        // 38 seconds' worth at full speed, well above 30.
        EXPECT_GT(go.transform().position().z, terminal * 30.f);
        world.engine().destroy(go);
        steps(1);
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step with force 4 on mass 2
    };
    // With a step of 0.02 the four results are 0.04, 0.08, 2 and 4: Force and Impulse divide by
    // the mass, Force and Acceleration scale with the step.
    for (Case c : {Case{ForceMode::Force, 4.f / 2.f * kStep}, Case{ForceMode::Acceleration, 4.f * kStep},
                   Case{ForceMode::Impulse, 4.f / 2.f}, Case{ForceMode::VelocityChange, 4.f}}) {
        GameObject& go = ship("Ship", {0.f, 0.f, 0.f});
        Rigidbody& rb = *go.getComponent<Rigidbody>();
        rb.setMass(2.f);
        rb.addForce({4.f, 100.f, 0.f}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        world.engine().destroy(go);
        steps(1);
    }
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsCode) {
    GameObject& go = ball("Ball", {0.f, 2.f, 0.f}, {0.f, 0.f, 0.5f});
    Rigidbody& rb = *go.getComponent<Rigidbody>();
    rb.addForce({100.f, 0.f, 0.f});
    steps(10);
    EXPECT_FLOAT_EQ(go.transform().position().x, 0.f);
    // The mover adds 0.5 along z in each step, so ten steps give 5, while the force of 100 along x
    // leaves no trace.
    EXPECT_NEAR(go.transform().position().z, 5.f, 1e-5f);
    EXPECT_FLOAT_EQ(go.transform().position().y, 2.f);

    rb.setIsKinematic(false);
    rb.setVelocity({3.f, 0.f, 0.f});
    // The mover is stilled so that velocity alone moves the ball: 3 * 10 * 0.02 = 0.6.
    go.getComponent<StepMover>()->delta = Vec3(0.f);
    steps(10);
    EXPECT_NEAR(go.transform().position().x, 0.6f, 1e-4f) << "dynamic again, it moves under its velocity";
}

// The world turns bodies only about the vertical; the tilt and height set by code stay.
TEST_F(RigidbodyTest, TurningBodyKeepsItsTilt) {
    GameObject& go = ship("Ship", {0.f, 2.f, 0.f});
    go.transform().setRotation(math::euler(10.f, 0.f, 0.f));
    Rigidbody& rb = *go.getComponent<Rigidbody>();
    // Without angular drag the spin stays at 1 radian per second, so 25 steps turn exactly 0.5
    // radians, about 28.6 degrees.
    rb.setAngularDrag(0.f);
    rb.setAngularVelocity({0.f, 1.f, 0.f});
    steps(25);
    const Vec3 f = go.transform().forward();
    // Tilt shortens x and z of the forward vector by the same factor, so their angle is the pure
    // heading.
    EXPECT_NEAR(std::atan2(f.x, f.z) * math::kRad2Deg, 0.5f * math::kRad2Deg, 0.05f)
        << "clockwise from above";
    EXPECT_NEAR(f.y, -std::sin(10.f * math::kDeg2Rad), 1e-4f);
    EXPECT_FLOAT_EQ(go.transform().position().y, 2.f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes) {
    struct Case {
        int constraints;
        bool movesX, movesZ, turns;
    };
    for (Case c : {Case{kFreezeNone, true, true, true}, Case{kFreezePositionX, false, true, true},
                   Case{kFreezePositionZ | kFreezeRotationY, true, false, false},
                   Case{kFreezeRotationX | kFreezeRotationZ, true, true, true},
                   Case{kFreezeAll, false, false, false}}) {
        GameObject& go = ship("Ship", {0.f, 0.f, 0.f});
        Rigidbody& rb = *go.getComponent<Rigidbody>();
        rb.setConstraints(c.constraints);
        rb.setAngularVelocity({0.f, 1.f, 0.f});
        go.addComponent<Pusher>().force = {5.f, 0.f, 5.f};
        steps(60);
        const Vec3 p = go.transform().position();
        const float yaw = go.transform().eulerAngles().y;
        EXPECT_EQ(std::fabs(p.x) > 0.1f, c.movesX) << c.constraints;
        EXPECT_EQ(std::fabs(p.z) > 0.1f, c.movesZ) << c.constraints;
        // Yaw wraps at 360, so a tiny negative angle reads as nearly 360; both ends of the range
        // count as not turned.
        EXPECT_EQ(yaw > 0.5f && yaw < 359.5f, c.turns) << c.constraints << " yaw " << yaw;
        world.engine().destroy(go);
        steps(1);
    }
}

TEST_F(RigidbodyTest, MovedByCodeATeleportKeepsVelocity) {
    GameObject& go = ship("Ship", {0.f, 0.f, 0.f});
    Rigidbody& rb = *go.getComponent<Rigidbody>();
    rb.setVelocity({0.f, 0.f, 5.f});
    steps(1);
    go.transform().setPosition({100.f, 0.f, 0.f});
    steps(1);
    EXPECT_NEAR(go.transform().position().x, 100.f, 1e-5f);
    // The teleport also put z back to 0, so only the second step's 5 * 0.02 = 0.1 shows, not 0.2.
    EXPECT_NEAR(go.transform().position().z, 0.1f, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, 5.f, 1e-5f);
}

TEST_F(RigidbodyTest, BadMassIsLoggedAndTheLastGoodOneKept) {
    LogCapture logs;
    GameObject& go = ship("Ship", {0.f, 0.f, 0.f});
    Rigidbody& rb = *go.getComponent<Rigidbody>();
    rb.setMass(2.f);
    rb.setMass(0.f);
    steps(3);
    std::size_t warnings = 0;
    for (const std::string& line : logs.lines())
        warnings += line.find("mass must be a positive number") != std::string::npos;
    EXPECT_EQ(warnings, 1u) << "once, not every step";
    rb.addForce({2.f, 0.f, 0.f}, ForceMode::Impulse);
    steps(1);
    // An impulse of 2 gives speed 1 only if the mass is still 2, which proves that the zero was
    // not stored.
    EXPECT_NEAR(rb.velocity().x, 1.f, 1e-5f);
}

}  // namespace
}  // namespace bs::test
