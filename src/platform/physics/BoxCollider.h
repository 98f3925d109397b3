#pragma once

#include "platform/physics/Collider.h"

namespace bs {

// A box whose size (x, z) is scaled by the object's scale; its height (y) has no effect in the plane.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;

    void fields(FieldVisitor& v) override;

    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        settingsChanged();
    }

protected:
    ShapeKind kind() const override { return ShapeKind::Box; }
    Vec3 extent() const override { return size_; }
    void scaleInto(ShapeGeometry& g, const Vec3& lossyScale) const override;

private:
    Vec3 size_{1.f, 1.f, 1.f};
};

}  // namespace bs
