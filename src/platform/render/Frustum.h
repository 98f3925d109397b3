#pragma once

#include <array>

#include "platform/core/math.h"

namespace bs {

// The six planes of a view-projection matrix (GL clip space), each (n, d) with n·x + d >= 0 inside.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);

    // False only when the sphere lies wholly outside one plane (so a few spheres near corners pass).
    bool intersectsSphere(const Vec3& center, float radius) const;
    bool containsPoint(const Vec3& p) const { return intersectsSphere(p, 0.f); }
    // False only when the axis-aligned box lies wholly outside one plane; tighter than a sphere for flat
    // or long objects (a water tile, a ship).
    bool intersectsBox(const Vec3& min, const Vec3& max) const;
    const std::array<Vec4, 6>& planes() const { return planes_; }

private:
    std::array<Vec4, 6> planes_;
};

}  // namespace bs
