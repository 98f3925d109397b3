#pragma once

// World conventions: x right, y up, z forward; a positive turn about the vertical axis is clockwise
// seen from above (forward turns to the right). Angles in degrees at the API, metres and seconds.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bs {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;
constexpr float kEpsilon = 1e-5f;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kLeft{-1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kDown{0, -1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kBack{0, 0, -1};

inline Quat identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat euler(float xDeg, float yDeg, float zDeg);
inline Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }
// Euler angles in degrees in [0, 360), the inverse of euler().
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float deg, const Vec3& axis);

// Rotation whose forward (z) is `forward` and whose up lies in the plane of `forward` and `up`.
// A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

// Normalised linear interpolation of rotations (blend the short way round, then normalise), factor
// clamped to [0, 1]: covers a share of the chord between the rotations, not of the angle.
Quat lerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation of rotations, factor clamped to [0, 1]: covers a share of the angle.
Quat slerp(const Quat& a, const Quat& b, float t);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle between two rotations in degrees.
float angle(const Quat& a, const Quat& b);

// Angle between two vectors in degrees, in [0, 180]; 0 when either is (near) zero.
float angle(const Vec3& a, const Vec3& b);
// Signed angle from a to b about axis, in (-180, 180].
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);

// Linear interpolation with the factor clamped to [0, 1].
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Color lerp(const Color& a, const Color& b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);

float clamp(float v, float lo, float hi);
float clamp01(float v);
int clamp(int v, int lo, int hi);
float repeat(float t, float length);
float pingPong(float t, float length);
float deltaAngle(float current, float target);
bool approximately(float a, float b);

float magnitude(const Vec3& v);
float sqrMagnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
Vec3 normalized(const Vec3& v);  // zero stays zero
float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
Vec3 clampMagnitude(const Vec3& v, float maxLength);

Vec3 rotate(const Quat& q, const Vec3& v);

}  // namespace math
}  // namespace bs
