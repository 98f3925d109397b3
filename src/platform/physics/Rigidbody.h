#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"
#include "platform/physics/PhysicsWorld.h"

namespace bs {

class PhysicsModule;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Bit flags of Rigidbody::constraints. Only the ones that mean something in the water plane act:
// position x and z, and rotation about the vertical (y); the others are kept for content's sake.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Makes its object a moving body: dynamic, or kinematic (moved only by code) when isKinematic is set.
// Colliders on the object and below it that have no nearer rigid body move with it.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fields(FieldVisitor& v) override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Kept for content; bodies float in the water plane and feel no gravity.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    int constraints() const { return constraints_; }
    void setConstraints(int constraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void setFreezeRotation(bool freeze);

    // Only the horizontal parts (x, z) act. A Force or Acceleration acts during the next physics step.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Horizontal velocity; its height part is always 0.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about the vertical axis, positive clockwise seen from above.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    // In the world now: a body switched off while its object is inactive does not count.
    bool hasBody() const { return body_ && !parked_; }

private:
    friend class PhysicsModule;

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = kFreezeNone;

    PhysicsModule* module_ = nullptr;
    BodyId body_;
    // Set while the object is inactive and the body waits switched off, its colliders' shapes kept on it.
    bool parked_ = false;
    std::size_t listIndex_ = 0;
    // What the world was last told, so that only changes are passed on and read back.
    struct Applied {
        float mass = 0, drag = 0, angularDrag = 0;
        bool isKinematic = false;
        int constraints = -1;
    } applied_;
    Vec2 planePosition_{0.f, 0.f};
    float yaw_ = 0.f;
    // The rotation last pushed into the world and its turn about the vertical.
    Quat pushedRotation_{1.f, 0.f, 0.f, 0.f};
    float pushedYaw_ = 0.f;
    bool pushedYawKnown_ = false;
};

}  // namespace bs
