/*
 * Passes the radius to the field visitor after the base collider's fields, and scales it into a
 * plane circle.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"

namespace bs {

void SphereCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("radius", radius_);
}

void SphereCollider::scaleInto(ShapeGeometry& g, const Vec3& lossyScale) const {
    g.kind = ShapeKind::Circle;
    // Absolute values keep mirrored scales positive: radius 0.5 at scale (-2, 1, 3) gives 1.5.
    g.radius = std::fabs(radius_) * std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.z));
}

}  // namespace bs
