#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Moves its object along x every frame, as a flying ball does.
class Mover : public Component {
public:
    float step = 1.f;
    // Moves by frame and not by elapsed time, so it keeps moving even while the time scale is 0.
    void update() override { transform().setPosition(transform().position() + Vec3(step, 0, 0)); }
};

class Trails : public ::testing::Test {
protected:
    static test::TestWorld::Options options() {
        test::TestWorld::Options o;
        o.frameStep = 0.125f;
        o.fixedStep = 0.125f;
        return o;
    }
    Trails() : world(options()) {
        GameObject& go = world.create("ShipCore");
        mover = &go.addComponent<Mover>();
        trail = &go.addComponent<TrailRenderer>();
        trail->time = 0.5f;
    }
    test::TestWorld world;
    Mover* mover = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, KeepsTheRecentPointsWhileEmitting) {
    world.runFrames(3);
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->points()[0].position, Vec3(1, 0, 0));
    EXPECT_EQ(trail->points()[2].position, Vec3(3, 0, 0));
    world.runFrames(10);
    // Half a second is 4 frames and that age still counts, so after frame 13 the points of frames
    // 9 to 13 remain. Index 0 is the oldest, where the width has tapered to 0.
    EXPECT_EQ(trail->positionCount(), 5) << "points up to 0.5 s old";
    EXPECT_EQ(trail->points().front().position, Vec3(9, 0, 0));
    EXPECT_FLOAT_EQ(trail->widthAt(4), 1.f);
    EXPECT_FLOAT_EQ(trail->widthAt(0), 0.f);
    EXPECT_FLOAT_EQ(trail->widthAt(2), 0.5f);
}

TEST_F(Trails, SkipsPointsCloserThanTheMinimumDistance) {
    mover->step = 0.06f;
    world.runFrames(4);
    // One step of 0.06 is too short for a new point, but steps add up from the last point kept, so
    // four frames leave two.
    EXPECT_EQ(trail->positionCount(), 2);
}

// The object jumps between two places every frame, so each frame asks whether the distance between
// them reaches the minimum: exactly at it counts, a float below does not, whether one axis alone is
// that far or only the diagonal is; a NaN coordinate is never far enough, and a distance whose square
// is too small for a float counts as none.
TEST_F(Trails, LaysAPointOnlyWhereTheDistanceReachesTheMinimum) {
    struct Case {
        const char* name;
        Vec3 jump;
        float min;
        int points;  // after three frames
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"an axis at the minimum", {0.f, 0.f, -0.5f}, 0.5f, 3},
        {"an axis a float short", {0.f, 0.f, -0.5f}, std::nextafter(0.5f, 1.f), 1},
        {"a diagonal at the minimum, no axis that far", {0.375f, 0.5f, 0.f}, 0.625f, 3},
        {"a diagonal a float short", {0.375f, 0.5f, 0.f}, std::nextafter(0.625f, 1.f), 1},
        {"a far axis beside a NaN", {5.f, nan, 0.f}, 0.1f, 1},
        {"a distance too small to square", {1e-25f, 0.f, 0.f}, 1e-26f, 1},
        {"no minimum", {0.f, 0.f, 0.f}, 0.f, 3},
    };
    mover->step = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trail->clear();
        trail->minVertexDistance = c.min;
        for (int frame = 0; frame < 3; ++frame) {
            trail->transform().setPosition(frame % 2 == 0 ? c.jump : Vec3(0.f));
            world.step();
        }
        EXPECT_EQ(trail->positionCount(), c.points);
    }
}

TEST_F(Trails, SwitchedOffItFadesOutAndSwitchedOnItStartsAgain) {
    world.runFrames(4);
    trail->emitting = false;
    world.step();
    EXPECT_EQ(trail->positionCount(), 4);
    world.runFrames(4);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    world.step();
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(Trails, HidingTheObjectOrClearingDropsTheTrailAtOnce) {
    world.runFrames(4);
    trail->gameObject().setActive(false);
    EXPECT_EQ(trail->positionCount(), 0);
    // Moved while hidden, so the next trail must start here without a line from the old place.
    trail->transform().setPosition({0, 1000, 0});
    trail->gameObject().setActive(true);
    world.step();
    EXPECT_EQ(trail->positionCount(), 1) << "no streak from where the object was parked";
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, PointsDoNotAgeWhilePaused) {
    world.runFrames(4);
    // Without this the mover would keep laying new points while time stands still.
    mover->step = 0.f;
    Time::setTimeScale(0.f);
    world.runFrames(20);
    EXPECT_EQ(trail->positionCount(), 4);
}

}  // namespace
}  // namespace bs
