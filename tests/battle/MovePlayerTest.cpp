/*
 * Checks how the stick drives the player's ship: a force along the world axes, a gradual turn of
 * the bow towards the stick, and drag that bounds the speed. The tests override the input axes,
 * step the world and read the velocity, the rotation and the fields of MovePlayer. The push comes
 * from a speed factor worked out from the upgrade level at creation and again by Init(), so the
 * level must be set before either. Cases that share one world clear the axes and destroy their
 * ship before the next begins.
 */
#include "battle/MovePlayer.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "platform/core/math.h"

namespace shiptest {
namespace {

class MovePlayerTest : public ShipWorld {
protected:
    // Just the rigid body flag of the given parts is passed on; steering stays on, because it is
    // what these tests exercise.
    bs::GameObject& ship(float yawDeg = 0.f, Parts parts = {}) {
        return playerShip({0.f, 0.f, 0.f}, yawDeg, Parts{parts.rigidbody, true, false, false});
    }
    static float bowAngleTo(const bs::GameObject& s, const bs::Vec3& dir) {
        return bs::math::angle(s.transform().forward(), dir);
    }
};

TEST_F(MovePlayerTest, SpeedFactorGrowsByTheUpgradeShareWithoutTruncation) {
    struct Case {
        int level;
        int percent;
        float speed;
    };
    // The factor is 10 * (1 + level * percent / 100). Level 1 at 15 percent gives 11.5, which
    // integer arithmetic would cut to 11, and level 3 at 20 percent gives 16. ValueUpgrade() is
    // the part above the base of 10.
    for (Case c : {Case{0, 20, 10.f}, Case{1, 20, 12.f}, Case{3, 20, 16.f}, Case{7, 20, 24.f},
                   Case{1, 15, 11.5f}, Case{2, 15, 13.f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", percent " << c.percent);
        setLevel(c.level);
        playerRecord->PercentUpgrade = c.percent;
        bs::GameObject& s = ship();
        MovePlayer* move = s.getComponent<MovePlayer>();
        EXPECT_FLOAT_EQ(move->speedPlayer, c.speed);
        EXPECT_FLOAT_EQ(move->ValueUpgrade(), c.speed - 10.f);
        engine().destroy(s);
    }
}

TEST_F(MovePlayerTest, StickRightPushesAlongWorldXWhateverTheHeadingAndTurnsTheBow) {
    // Headings 0 and 180 lie 90 degrees from the stick, on opposite sides, and -135 lies 135
    // degrees from it. A push along the bow would give a z velocity in these cases, so a z near
    // zero shows that the force ignores the heading.
    for (float yaw : {0.f, 180.f, -135.f}) {
        SCOPED_TRACE(testing::Message() << "heading " << yaw);
        bs::GameObject& s = ship(yaw);
        bs::Input::setAxisOverride("Horizontal", 1.f);
        bs::Input::setAxisOverride("Vertical", 0.f);
        world.runFrames(1);
        const bs::Vec3 v = s.getComponent<bs::Rigidbody>()->velocity();
        EXPECT_GT(v.x, 0.f);
        EXPECT_NEAR(v.z, 0.f, 1e-4f);
        EXPECT_EQ(s.getComponent<MovePlayer>()->direction, bs::Vec3(1.f, 0.f, 0.f));

        float previous = bowAngleTo(s, bs::math::kRight);
        for (int i = 0; i < 20; ++i) {
            world.runFrames(1);
            const float now = bowAngleTo(s, bs::math::kRight);
            EXPECT_LT(now, previous + 1e-3f) << "the bow turns steadily towards the stick";
            previous = now;
        }
        world.runSeconds(4.f);
        EXPECT_LT(bowAngleTo(s, bs::math::kRight), 1.f);
        EXPECT_NEAR(s.transform().forward().y, 0.f, 1e-4f) << "the ship stays level";
        bs::Input::clearAxisOverrides();
        engine().destroy(s);
        world.runFrames(1);
    }
}

TEST_F(MovePlayerTest, OneStepTurnsByTwiceTheStepOfTheWayToTheStick) {
    // A spherical blend would cover 4 % of the angle (3.6 and 7.2 degrees); the linear one covers less,
    // and the farther the stick points from the bow, the less.
    struct Case {
        float horizontal;
        float vertical;
        bs::Vec3 wanted;
        float awayDeg;
    };
    for (Case c : {Case{1.f, 0.f, bs::math::kRight, 90.f}, Case{0.f, -1.f, bs::math::kBack, 180.f}}) {
        SCOPED_TRACE(testing::Message() << c.awayDeg << " degrees away");
        bs::GameObject& s = ship(0.f);
        bs::Input::setAxisOverride("Horizontal", c.horizontal);
        bs::Input::setAxisOverride("Vertical", c.vertical);
        world.runFrames(1);
        // The blend share is 2 * 0.02 = 0.04. A normalised linear blend of the rotations turns
        // about 3.28 degrees when the stick is 90 away and about 4.77 when it is 180 away, leaving
        // 86.72 and 175.23. The tolerance of 0.05 is tight enough to tell this from a spherical
        // blend.
        EXPECT_NEAR(bowAngleTo(s, c.wanted), c.awayDeg - turnOfOneStep(c.awayDeg, 2.f * kStep), 0.05f);
        bs::Input::clearAxisOverrides();
        engine().destroy(s);
        world.runFrames(1);
    }
}

TEST_F(MovePlayerTest, StickAtRestAddsNoForceAndKeepsTheHeadingWhileTheShipDrifts) {
    bs::GameObject& s = ship(30.f);
    bs::Rigidbody* rb = s.getComponent<bs::Rigidbody>();
    rb->setVelocity({0.f, 0.f, 5.f});
    const bs::Quat heading = s.transform().rotation();
    // The expected speed is carried from frame to frame: 5 / 1.03 is about 4.854 after one step
    // and about 3.72 after ten. A stray force from the resting stick would break this chain. The
    // drift along z differs from the 30 degree heading, so a bow that followed the velocity would
    // show as well.
    float speed = 5.f;
    for (int i = 0; i < 10; ++i) {
        world.runFrames(1);
        const float now = bs::math::magnitude(rb->velocity());
        // Drag alone: v <- v / (1 + drag * step).
        EXPECT_NEAR(now, speed / (1.f + 1.5f * kStep), 1e-3f);
        speed = now;
    }
    EXPECT_GT(s.transform().position().z, 0.5f) << "it drifts";
    EXPECT_LT(bs::math::angle(heading, s.transform().rotation()), 1e-3f);
    EXPECT_EQ(s.getComponent<MovePlayer>()->direction, bs::Vec3(0.f));
}

TEST_F(MovePlayerTest, DragBoundsTheSpeedAtTheTerminalValue) {
    setLevel(5);
    bs::GameObject& s = ship();
    bs::Input::setAxisOverride("Vertical", 1.f);
    world.runSeconds(10.f);
    // F / (m * drag) = 20 / 1.5, with the drag of this step applied after the force.
    const float v = bs::math::magnitude(s.getComponent<bs::Rigidbody>()->velocity());
    // Level 5 doubles the base factor to 20. The speed settles where a step's drag removes what
    // its force adds, at about 13.33, and ten seconds is ample time to get there.
    EXPECT_NEAR(v, 20.f / 1.5f, 0.5f);
}

TEST_F(MovePlayerTest, DiagonalStickAddsBothAxes) {
    bs::GameObject& s = ship();
    bs::Input::setAxisOverride("Horizontal", -0.5f);
    bs::Input::setAxisOverride("Vertical", 0.5f);
    world.runFrames(1);
    const bs::Vec3 v = s.getComponent<bs::Rigidbody>()->velocity();
    EXPECT_LT(v.x, 0.f);
    EXPECT_NEAR(v.x, -v.z, 1e-5f);
}

TEST_F(MovePlayerTest, ShipWithoutRigidBodyLogsTheErrorOnceAndStillTurns) {
    bs::test::LogCapture log;
    bs::GameObject& s = ship(0.f, Parts{false, true, false, false});
    bs::Input::setAxisOverride("Horizontal", 1.f);
    world.runSeconds(1.f);
    // The whole list is compared, so a second error in the fifty frames would fail the test. The
    // capture is opened before the ship is built, so that errors from its setup are included.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"У объекта Playerнет Rigidbody!"});
    EXPECT_EQ(s.transform().position(), bs::Vec3(0.f));
    EXPECT_LT(bowAngleTo(s, bs::math::kRight), 80.f);
    EXPECT_FALSE(s.getComponent<MovePlayer>()->myRig);
}

TEST_F(MovePlayerTest, InitRepeatsTheSetupWithTheCurrentLevel) {
    bs::GameObject& s = ship();
    MovePlayer* move = s.getComponent<MovePlayer>();
    EXPECT_FLOAT_EQ(move->speedPlayer, 10.f);
    setLevel(4);
    // At 20 percent a level, level 4 gives 10 * 1.8 = 18. The level changes after the ship exists,
    // so the new value has to come from this call.
    move->Init();
    EXPECT_FLOAT_EQ(move->speedPlayer, 18.f);
    EXPECT_EQ(move->myRig.get(), s.getComponent<bs::Rigidbody>());
}

TEST_F(MovePlayerTest, PauseStopsTheSteering) {
    bs::GameObject& s = ship();
    bs::Input::setAxisOverride("Horizontal", 1.f);
    // The stick stays pushed through the pause, so the ship can move again as soon as the state
    // returns to Game.
    StateGame::ChangeState(StateGame::Stats::Pause);
    world.runSeconds(1.f);
    EXPECT_EQ(s.transform().position(), bs::Vec3(0.f));
    EXPECT_LT(bs::math::angle(s.transform().rotation(), bs::math::identity()), 1e-3f);
    StateGame::ChangeState(StateGame::Stats::Game);
    world.runSeconds(0.2f);
    EXPECT_GT(s.transform().position().x, 0.f);
}

}  // namespace
}  // namespace shiptest
