/*
 * Implements the rotation, vector and scalar helpers on top of glm. Angles come in and go out in
 * degrees and are converted to radians only around the trigonometric calls. Most of the care goes
 * into degenerate input: near-zero lengths are tested before dividing, and cosines are limited to
 * 1 before acos so that rounding cannot produce NaN.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace bs::math {

// The product order must match the matrix layout that eulerAngles() takes apart; changing one
// without the other breaks the round trip.
Quat euler(float xDeg, float yDeg, float zDeg) {
    const Quat qx = glm::angleAxis(xDeg * kDeg2Rad, kRight);
    const Quat qy = glm::angleAxis(yDeg * kDeg2Rad, kUp);
    const Quat qz = glm::angleAxis(zDeg * kDeg2Rad, kForward);
    return glm::normalize(qy * qx * qz);
}

namespace {
// Brings -90 to 270 and 725 to 5. Values within 1e-4 of 360 become 0, so a tiny negative angle
// does not show up as almost a full turn.
float wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f - 1e-4f) a = 0.f;
    return a;
}
}  // namespace

Vec3 eulerAngles(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry * Rx * Rz: m[2][1] = -sin(x).
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees cos(x) vanishes, and y and z turn about the same axis. Only their
    // combination can be recovered, so the other branch puts it all in y and sets z to 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat angleAxis(float deg, const Vec3& axis) { return glm::angleAxis(deg * kDeg2Rad, normalized(axis)); }

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (sqrMagnitude(forwardIn) < 1e-12f) return identity();
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    if (sqrMagnitude(r) < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat lerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; blending towards the nearer sign keeps the turn the short way round.
    const Quat end = glm::dot(a, b) < 0.f ? -b : b;
    const Quat blend = a * (1.f - t) + end * t;
    // A blend of almost no length has no direction to normalise, so the end rotation is returned.
    return glm::dot(blend, blend) < 1e-12f ? b : glm::normalize(blend);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

// The absolute value treats q and -q as the same rotation. Differences below roughly 0.16 degrees
// come out as exactly 0, which rotateTowards() relies on to finish at its target.
float angle(const Quat& a, const Quat& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float a = angle(from, to);
    if (a == 0.f) return to;
    // With 90 degrees to go and a maximum of 30 the factor is 1/3; the limit of 1 prevents
    // overshooting.
    return slerp(from, to, std::min(1.f, maxDegrees / a));
}

float angle(const Vec3& a, const Vec3& b) {
    const float d = std::sqrt(sqrMagnitude(a) * sqrMagnitude(b));
    if (d < 1e-15f) return 0.f;
    const float c = std::clamp(glm::dot(a, b) / d, -1.f, 1.f);
    return std::acos(c) * kRad2Deg;
}

// From forward to right about up gives +90, the reverse -90. A zero dot product counts as
// positive, so opposite vectors give +180.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float u = angle(a, b);
    const float s = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.f : 1.f;
    return u * s;
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = magnitude(d);
    if (len <= maxDistance || len == 0.f) return target;
    return current + d / len * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float inverseLerp(float a, float b, float v) { return a == b ? 0.f : clamp01((v - a) / (b - a)); }

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.f, 1.f); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// floor makes negative input wrap upwards: repeat(-30, 360) is 330. The clamp catches rounding
// just outside the range; length must not be 0.
float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.f, length); }
// Rises to length and falls back over a period of twice the length: pingPong(7, 5) gives 5 - |7 -
// 5| = 3.
float pingPong(float t, float length) {
    t = repeat(t, length * 2.f);
    return length - std::abs(t - length);
}
// Takes the short way round: from 350 to 10 is 20, from 10 to 350 is 340 - 360 = -20.
float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}
// The tolerance is 1e-6 for values up to 1 and grows with the larger magnitude beyond that, so
// near 1000 it is about 0.001.
bool approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

float magnitude(const Vec3& v) { return std::sqrt(sqrMagnitude(v)); }
float sqrMagnitude(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float distance(const Vec3& a, const Vec3& b) { return magnitude(a - b); }
Vec3 normalized(const Vec3& v) {
    const float m = magnitude(v);
    return m > 1e-5f ? v / m : Vec3(0);
}
float dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
Vec3 cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    const float m = magnitude(v);
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}

Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }

}  // namespace bs::math
