/*
 * Supplies the box part of a collider: its size field and its scaled rectangle in the plane.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Fields.h"

namespace bs {

void BoxCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("size", size_);
}

void BoxCollider::scaleInto(ShapeGeometry& g, const Vec3& lossyScale) const {
    g.kind = ShapeKind::Box;
    // Mirroring keeps sizes positive: 2 scaled by -3 gives 6.
    g.size = {std::fabs(size_.x * lossyScale.x), std::fabs(size_.z * lossyScale.z)};
}

}  // namespace bs
