#pragma once

#include "platform/physics/Collider.h"

namespace bs {

// A sphere seen from above: a circle whose radius is scaled by the larger horizontal scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;

    void fields(FieldVisitor& v) override;

    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        settingsChanged();
    }

protected:
    ShapeKind kind() const override { return ShapeKind::Circle; }
    Vec3 extent() const override { return {radius_, 0.f, 0.f}; }
    void scaleInto(ShapeGeometry& g, const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace bs
