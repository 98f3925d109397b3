/*
 * Fixes the conventions that other code relies on when it uses the math helpers and the random
 * generator: axis directions, the sense and order of rotations, angles in degrees, clamping of
 * blend factors and the bounds of random ranges. Most checks run a table of inputs against
 * expected vectors or angles within a small tolerance. Rotations are usually judged by what they
 * do to a known axis, since two different quaternions can stand for the same rotation. The random
 * tests seed the shared generator first, so their sequences repeat.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/math.h"

namespace bs {
namespace {

// Compares each component on its own, so the tolerance applies per axis and not to the distance
// between the points.
void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The angles in euler are pitch, yaw and roll in degrees, in x, y, z order.
struct RotationCase {
    const char* what;
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
};

// Positive yaw turns forward to the right (clockwise seen from above); positive pitch tips forward down.
const RotationCase kRotations[] = {
    {"yaw +90 turns forward to the right", {0, 90, 0}, math::kForward, math::kRight},
    {"yaw -90 turns forward to the left", {0, -90, 0}, math::kForward, math::kLeft},
    {"yaw +90 turns right to back", {0, 90, 0}, math::kRight, math::kBack},
    {"yaw 180 turns forward to back", {0, 180, 0}, math::kForward, math::kBack},
    {"pitch +90 tips forward down", {90, 0, 0}, math::kForward, math::kDown},
    {"roll +90 turns right to up", {0, 0, 90}, math::kRight, math::kUp},
    {"roll before yaw", {0, 90, 90}, math::kRight, math::kUp},
    {"pitch before yaw", {90, 90, 0}, math::kUp, math::kRight},
};

TEST(MathConventions, EulerRotations) {
    for (const auto& c : kRotations) {
        // The checks fail inside expectVec, whose location is the same for each case; the trace
        // adds which case was running.
        SCOPED_TRACE(c.what);
        // The two combined cases settle the order. Right under {0, 90, 90} is rolled to up, which
        // yaw leaves alone; yaw first would have ended at back. Up under {90, 90, 0} is pitched to
        // forward and then yawed to right; yaw first would have ended at forward.
        expectVec(math::euler(c.euler) * c.input, c.expected);
    }
}

TEST(MathConventions, AxesAndWorldLeft) {
    expectVec(math::kLeft, {-1, 0, 0});
    expectVec(math::cross(math::kUp, math::kForward), math::kRight);
}

TEST(MathConventions, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 135, 0}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        const Quat q = math::euler(e);
        const Quat back = math::euler(math::eulerAngles(q));
        // Compares the rotations and not the angle triples, because several triples describe one
        // rotation: a pitch of 350 may equally come back as -10.
        EXPECT_NEAR(math::angle(q, back), 0.f, 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
    Vec3 expectForward;
    Vec3 expectUp;
};

TEST(MathConventions, LookRotation) {
    const LookCase cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -5}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 1, 0}, {0, 1, 0}, {0.70710678f, 0.70710678f, 0}, {-0.70710678f, 0.70710678f, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},  // zero forward gives identity
    };
    // The up argument is only a hint and need not be perpendicular. For forward (1, 1, 0),
    // removing the forward part from (0, 1, 0) leaves (-0.5, 0.5, 0), which normalises to the
    // expected (-0.707, 0.707, 0). The length of forward does not matter either, as the -5 case
    // shows.
    for (const auto& c : cases) {
        const Quat q = math::lookRotation(c.forward, c.up);
        expectVec(q * math::kForward, c.expectForward);
        expectVec(q * math::kUp, c.expectUp);
    }
    // Forward parallel to up still gives a valid rotation facing forward.
    expectVec(math::lookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
}

TEST(MathConventions, AngleBetweenVectors) {
    struct C {
        Vec3 a, b;
        float deg;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0},    {{1, 0, 0}, {0, 0, 1}, 90},     {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {1, 0, 1}, 45},   {{0, 0, 0}, {1, 0, 0}, 0},      {{2, 0, 0}, {0, 3, 0}, 90},
        {{1, 0, 0}, {-1, 0, 1e-4f}, 180},
    };
    // Lengths do not count, and a zero vector gives 0 instead of a NaN. The last case is really
    // about 179.994 degrees, which the tolerance of 0.01 accepts as 180.
    for (const auto& c : cases) EXPECT_NEAR(math::angle(c.a, c.b), c.deg, 0.01f);
    // The sign is taken around the third argument and agrees with yaw: a turn to the right about
    // up is positive.
    EXPECT_NEAR(math::signedAngle(math::kForward, math::kRight, math::kUp), 90.f, 1e-3f);
    EXPECT_NEAR(math::signedAngle(math::kForward, math::kLeft, math::kUp), -90.f, 1e-3f);
}

TEST(MathConventions, SlerpIsNormalisedAndClamped) {
    const Quat a = math::euler(0, 0, 0), b = math::euler(0, 90, 0);
    expectVec(math::slerp(a, b, 0.5f) * math::kForward, math::euler(0, 45, 0) * math::kForward);
    expectVec(math::slerp(a, b, 2.f) * math::kForward, math::kRight);
    expectVec(math::slerp(a, b, -1.f) * math::kForward, math::kForward);
    // A quaternion that is not of unit length would scale the vectors it rotates, so the blend
    // must keep length 1 between its ends as well.
    EXPECT_NEAR(glm::length(math::slerp(a, b, 0.3f)), 1.f, 1e-6f);
}

TEST(MathConventions, MoveTowardsAndLerp) {
    // The step is a limit, not a fraction: 3 of 10 units are covered, a target 1 unit away is
    // reached without overshoot, and a distance of zero must not lead to a division by zero.
    expectVec(math::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectVec(math::moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    expectVec(math::moveTowards({1, 1, 1}, {1, 1, 1}, 3), {1, 1, 1});
    EXPECT_FLOAT_EQ(math::moveTowards(5.f, 0.f, 2.f), 3.f);
    EXPECT_FLOAT_EQ(math::lerp(0.f, 10.f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(math::lerp(0.f, 10.f, 1.5f), 10.f);
    EXPECT_FLOAT_EQ(math::lerp(0.f, 10.f, -1.f), 0.f);
    expectVec(math::lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), {1, 2, 3});
}

TEST(RandomRanges, IntegersExcludeTheTopFloatsIncludeBothEnds) {
    Random::initState(42);
    bool seen[3] = {};
    // With three possible values, missing one in 2000 draws is practically impossible, so a value
    // not seen means the range is wrong.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
        const float f = Random::range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty or reversed range returns its first argument, so range(5, 2) is 5. The range from
    // -3 to -2 holds a single value because the top is excluded.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 2), 5);
    EXPECT_EQ(Random::range(-3, -2), -3);
}

TEST(RandomRanges, SameSeedSameSequence) {
    Random::initState(7);
    std::vector<std::uint32_t> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::nextUInt());
    Random::initState(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::nextUInt(), a[static_cast<std::size_t>(i)]);
    Random::initState(8);
    EXPECT_NE(Random::nextUInt(), a[0]);
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

// Blending two quaternions in a straight line and normalising does not turn evenly with t. With h
// as half the angle, the blend has the parts (1 - t) + t cos h and t sin h, so the rotation is
// twice the arctangent of their ratio. For 90 degrees and t = 0.04 that is about 3.28 degrees,
// where an even turn would give 3.6.
TEST(MathConventions, NormalisedLerpOfRotationsCoversAShareOfTheChord) {
    struct C {
        float awayDeg, t;
    } cases[] = {{90, 0.04f}, {180 - 1e-3f, 0.04f}, {30, 0.5f}, {90, 1.f}, {90, 2.f}, {90, -1.f}};
    for (const auto& c : cases) {
        const Quat from = math::identity(), to = math::euler(0, c.awayDeg, 0);
        // The expected value clamps t by itself while the call below gets it raw, so 2 must act as
        // 1 and -1 as 0.
        const float t = math::clamp01(c.t);
        const float half = 0.5f * c.awayDeg * math::kDeg2Rad;
        const float expected = 2.f * std::atan2(t * std::sin(half), (1.f - t) + t * std::cos(half)) * math::kRad2Deg;
        const Quat q = math::lerp(from, to, c.t);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
        EXPECT_NEAR(math::angle(from, q), expected, 0.02f) << c.awayDeg << " " << c.t;
    }
    // The short way round: q and -q are the same rotation.
    const Quat a = math::euler(0, 10, 0), b = -math::euler(0, 20, 0);
    // Halfway between yaw 10 and yaw 20 is 15, which is 5 from a. Blending without first flipping
    // the sign of b would end up about 175 degrees away.
    EXPECT_NEAR(math::angle(a, math::lerp(a, b, 0.5f)), 5.f, 0.05f);
}

}  // namespace
}  // namespace bs
