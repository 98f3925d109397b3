/*
 * Checks that a camera finds the player's ship, glides to an offset from it and can turn to look
 * at it. The fixture builds camera and ship, the world is stepped by frames or seconds, and the
 * transforms are read back. The step that finds a ship moves nothing and later ones close a tenth
 * of the remaining gap, so the tests either count frames exactly or run long enough for the gap to
 * vanish.
 */
#include "battle/MoveCamera.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "platform/core/math.h"

namespace shiptest {
namespace {

class MoveCameraTest : public ShipWorld {
protected:
    MoveCamera& camera(const bs::Vec3& at, bool applyCurrent, const bs::Vec3& offset = bs::Vec3(0.f),
                       bool lookAt = false, const bs::Vec3& offsetLookAt = bs::Vec3(0.f)) {
        bs::GameObject& go = held("Camera", at);
        go.addComponent<TypeObject>().Type = Types::Camera;
        MoveCamera& m = go.addComponent<MoveCamera>();
        // The fields are written before finish(), and the first test reads the replaced offset as
        // soon as this method returns, with no frame run.
        m.isApplyCurrentCameraPosition = applyCurrent;
        m.offsetPosition = offset;
        m.isLookAt = lookAt;
        m.offsetLookAt = offsetLookAt;
        finish(go);
        return m;
    }
    bs::GameObject& ship(const bs::Vec3& at) { return playerShip(at, 0.f, Parts{true, true, false, false}); }
};

TEST_F(MoveCameraTest, StartingPositionBecomesTheOffsetAndIsKeptWhileTheShipSails) {
    MoveCamera& cam = camera({0.f, 20.f, -30.f}, true, {1.f, 2.f, 3.f});
    EXPECT_EQ(cam.offsetPosition, bs::Vec3(0.f, 20.f, -30.f));
    bs::GameObject& s = ship({0.f, 0.f, 0.f});
    // The ship sails off, then its velocity is zeroed and five more seconds pass. A camera that
    // closes a share of the gap trails a moving ship and settles on the exact offset only once the
    // ship rests.
    bs::Input::setAxisOverride("Horizontal", 1.f);
    bs::Input::setAxisOverride("Vertical", 1.f);
    world.runSeconds(5.f);
    bs::Input::clearAxisOverrides();
    s.getComponent<bs::Rigidbody>()->setVelocity(bs::Vec3(0.f));
    world.runSeconds(5.f);
    // Camera and ship start at the tested offset, so without real travel the checks below would
    // also pass for a camera that never moved.
    ASSERT_GT(bs::math::magnitude(s.transform().position()), 20.f);
    const bs::Vec3 rel = cam.transform().position() - s.transform().position();
    EXPECT_NEAR(rel.x, 0.f, 0.05f);
    EXPECT_NEAR(rel.y, 20.f, 0.05f);
    EXPECT_NEAR(rel.z, -30.f, 0.05f);
}

TEST_F(MoveCameraTest, SceneOffsetIsKeptWhenTheStartingPositionIsNotApplied) {
    MoveCamera& cam = camera({50.f, 50.f, 50.f}, false, {0.f, 10.f, -5.f});
    EXPECT_EQ(cam.offsetPosition, bs::Vec3(0.f, 10.f, -5.f));
    ship({10.f, 0.f, 0.f});
    world.runFrames(2);
    // The first step finds the ship; each later one covers step x speed = 10 % of the way.
    const bs::Vec3 goal(10.f, 10.f, -5.f);
    // A tenth of the way from (50, 50, 50) to (10, 10, -5) is (46, 46, 44.5).
    const bs::Vec3 expected = bs::math::lerp(bs::Vec3(50.f, 50.f, 50.f), goal, kStep * 5.f);
    EXPECT_NEAR(bs::math::distance(cam.transform().position(), expected), 0.f, 1e-3f);
    world.runSeconds(5.f);
    EXPECT_NEAR(bs::math::distance(cam.transform().position(), goal), 0.f, 0.01f);
}

TEST_F(MoveCameraTest, WithoutAShipTheCameraStaysAndKeepsLooking) {
    MoveCamera& cam = camera({0.f, 20.f, -30.f}, true);
    world.runSeconds(1.f);
    EXPECT_EQ(cam.transform().position(), bs::Vec3(0.f, 20.f, -30.f));
    EXPECT_FALSE(cam.player);
    ship({5.f, 0.f, 5.f});
    world.runFrames(1);
    EXPECT_TRUE(cam.player);
    EXPECT_EQ(cam.transform().position(), bs::Vec3(0.f, 20.f, -30.f)) << "the finding step does not move";
    world.runFrames(1);
    EXPECT_NE(cam.transform().position(), bs::Vec3(0.f, 20.f, -30.f));
}

TEST_F(MoveCameraTest, LookAtAimsAtTheShipPlusItsOffset) {
    MoveCamera& cam = camera({0.f, 20.f, -30.f}, true, bs::Vec3(0.f), true, {0.f, 2.f, 10.f});
    bs::GameObject& s = ship({7.f, 0.f, 3.f});
    world.runFrames(3);
    // The last step moves the camera by about 0.7, so a look direction taken before that move
    // would miss this one by far more than 0.01 degrees.
    const bs::Vec3 aim = s.transform().position() + bs::Vec3(0.f, 2.f, 10.f) - cam.transform().position();
    EXPECT_LT(bs::math::angle(cam.transform().forward(), aim), 0.01f);
    EXPECT_GT(cam.transform().up().y, 0.f);
}

TEST_F(MoveCameraTest, WithoutLookAtTheRotationIsLeftAlone) {
    MoveCamera& cam = camera({0.f, 20.f, -30.f}, true);
    cam.transform().setRotation(bs::math::euler(40.f, 0.f, 0.f));
    ship({7.f, 0.f, 3.f});
    world.runSeconds(1.f);
    EXPECT_LT(bs::math::angle(cam.transform().rotation(), bs::math::euler(40.f, 0.f, 0.f)), 1e-3f);
}

TEST_F(MoveCameraTest, ALostShipIsSearchedForAgain) {
    MoveCamera& cam = camera({0.f, 20.f, -30.f}, true);
    bs::GameObject& first = ship({0.f, 0.f, 0.f});
    world.runSeconds(0.5f);
    engine().destroy(first);
    world.runFrames(2);
    bs::GameObject& second = ship({100.f, 0.f, 0.f});
    world.runSeconds(6.f);
    EXPECT_EQ(cam.player.get(), &second);
    EXPECT_NEAR(cam.transform().position().x, 100.f, 0.1f);
}

}  // namespace
}  // namespace shiptest
