#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"
#include "platform/physics/PhysicsWorld.h"

namespace bs {

class PhysicsModule;
class Rigidbody;

// A shape in the water plane. Without a rigid body on its object or above it, it is a static
// obstacle; a trigger touches without pushing and reports trigger-enter to both objects.
// The component's enabled flag takes it in and out of the world.
class Collider : public Component {
public:
    ~Collider() override;

    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;
    void fields(FieldVisitor& v) override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // The rigid body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider() = default;
    // The shape kind and its authored extent (box size, or the radius in x).
    virtual ShapeKind kind() const = 0;
    virtual Vec3 extent() const = 0;
    // Plane size or radius after the object's scale; the centre is scaled by the caller.
    virtual void scaleInto(ShapeGeometry& g, const Vec3& lossyScale) const = 0;
    // Subclasses call this whenever their extent may have changed.
    void settingsChanged();

private:
    friend class PhysicsModule;

    bool isTrigger_ = false;
    Vec3 center_{0.f, 0.f, 0.f};

    PhysicsModule* module_ = nullptr;
    ShapeId shape_;
    Ref<Rigidbody> attached_;
    // Set while the module lists the collider; `order_` grows with each listing, so sorting by it
    // gives the module's list order.
    bool listed_ = false;
    // Set while the collider is out of the world with its shape kept on its switched-off rigid body.
    bool parked_ = false;
    // Set when a setting the shape is built from may have changed since the module last looked.
    bool settingsPending_ = false;
    std::uint64_t order_ = 0;
    std::size_t listIndex_ = 0;
    // The hierarchy version at which the rigid body it moves with was last looked up.
    std::uint64_t attachCheckedAt_ = ~std::uint64_t{0};
    struct Applied {
        bool isTrigger = false;
        Vec3 center{0.f};
        Vec3 extent{0.f};
        Vec3 scale{0.f};
    } applied_;
};

}  // namespace bs
