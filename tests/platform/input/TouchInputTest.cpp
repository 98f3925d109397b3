/*
 * Tests touches as game code sees them. setTouch reports a finger by id, with its position and
 * whether it is down; the next step takes the reports up, and touches then lists the fingers with
 * began and ended marking the frame in which that happened. A lifted finger stays listed for the
 * frame of its end, so that its last position can be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

class Touches : public ::testing::Test {
protected:
    Touches() { world.engine().addModule(std::make_unique<InputModule>()); }
    const Input::Touch* touch(long long id) const {
        // Answers a pointer into the list that touches returns, so look the finger up again after
        // a step; null means it is not listed.
        for (const Input::Touch& t : Input::touches())
            if (t.id == id) return &t;
        return nullptr;
    }
    test::TestWorld world;
};

TEST_F(Touches, AFingerBeginsMovesAndEndsFrameByFrame) {
    Input::setTouch(7, {10, 20}, true);
    world.step();
    ASSERT_NE(touch(7), nullptr);
    EXPECT_TRUE(touch(7)->began);
    EXPECT_FALSE(touch(7)->ended);
    Input::setTouch(7, {30, 40}, true);
    world.step();
    EXPECT_FALSE(touch(7)->began);
    EXPECT_EQ(touch(7)->position, Vec2(30, 40));
    Input::setTouch(7, {35, 45}, false);
    world.step();
    ASSERT_NE(touch(7), nullptr);
    EXPECT_TRUE(touch(7)->ended);
    EXPECT_EQ(touch(7)->position, Vec2(35, 45)) << "where it lifted";
    world.step();
    EXPECT_EQ(touch(7), nullptr) << "gone the frame after it ended";
}

TEST_F(Touches, ATapBetweenTwoFramesIsReportedWhole) {
    Input::setTouch(1, {5, 5}, true);
    Input::setTouch(1, {5, 5}, false);
    world.step();
    ASSERT_NE(touch(1), nullptr);
    EXPECT_TRUE(touch(1)->began);
    EXPECT_TRUE(touch(1)->ended);
}

TEST_F(Touches, FingersAreKeptApartAndNonsenseIsIgnored) {
    Input::setTouch(1, {1, 1}, true);
    Input::setTouch(2, {2, 2}, true);
    Input::setTouch(3, {3, 3}, false);  // never went down
    Input::setTouch(4, {std::nanf(""), 0}, true);
    // With fingers 1 and 2 these make 22 that are down. Only 10 are kept, and the first two must
    // be among them.
    for (long long id = 10; id < 30; ++id) Input::setTouch(id, {0, 0}, true);
    world.step();
    EXPECT_EQ(touch(1)->position, Vec2(1, 1));
    EXPECT_EQ(touch(2)->position, Vec2(2, 2));
    EXPECT_EQ(touch(3), nullptr);
    EXPECT_EQ(touch(4), nullptr);
    EXPECT_EQ(Input::touches().size(), 10u) << "ten fingers at most";
    // The pointer is not a touch.
    Input::setPointerDown(true);
    world.step();
    EXPECT_EQ(Input::touches().size(), 10u);
}

}  // namespace
}  // namespace bs
