/*
 * Extracts six clip planes from a matrix and tests spheres and boxes against them, rejecting a
 * shape as soon as one plane has it wholly outside.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace bs {

Frustum::Frustum(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Each pair restates -w <= x <= w, then the same for y and z.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        // Unit normals make the plane sums true distances, comparable with a radius. A degenerate
        // plane is left unscaled.
        const float len = glm::length(Vec3(p));
        if (len > 1e-20f && std::isfinite(len)) p /= len;
    }
}

bool Frustum::intersectsSphere(const Vec3& c, float radius) const {
    if (radius < 0.f) return false;
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::intersectsBox(const Vec3& lo, const Vec3& hi) const {
    // Written as a negation so that NaN bounds are rejected along with inverted ones.
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return false;
    for (const Vec4& p : planes_) {
        // The corner furthest along the plane's normal.
        const Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0.f) return false;
    }
    return true;
}

}  // namespace bs
