/*
 * Holds the body's settings and passes them to the physics module that onEnable looks up. Each
 * setting that reaches the world is stored first and then handed on through applySettings, so
 * values set before a module is known are kept. Forces and velocities are not stored here: they go
 * straight to the module's world, and only while hasBody() holds. World x and z map to x and y of
 * the plane vector.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Fields.h"
#include "platform/physics/PhysicsModule.h"

namespace bs {

Rigidbody::~Rigidbody() {
    // Tests body_ rather than hasBody(), so a parked body is handed back too.
    if (module_ && body_) module_->rigidbodyDestroyed(*this);
}

void Rigidbody::onEnable() {
    module_ = PhysicsModule::find();
    // Without a module the component stays inert: setters only store, and motion calls do nothing
    // or return zero.
    if (!module_) {
        PhysicsModule::warnMissing();
        return;
    }
    module_->rigidbodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (module_) module_->rigidbodyDisabled(*this);
}

void Rigidbody::onDestroy() {
    if (module_ && body_) module_->rigidbodyDestroyed(*this);
}

void Rigidbody::fields(FieldVisitor& v) {
    v.field("mass", mass_);
    v.field("drag", drag_);
    v.field("angularDrag", angularDrag_);
    v.field("useGravity", useGravity_);
    v.field("isKinematic", isKinematic_);
    v.field("constraints", constraints_);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    if (module_) module_->applySettings(*this);
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    if (module_) module_->applySettings(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (module_) module_->applySettings(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    if (module_) module_->applySettings(*this);
}

void Rigidbody::setConstraints(int constraints) {
    constraints_ = constraints;
    if (module_) module_->applySettings(*this);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    // The three rotation bits change together, so unfreezing also drops a single-axis flag:
    // constraints 34 (2 + 32) becomes 2.
    setConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!module_ || !hasBody()) return;
    PhysicsWorld& w = module_->world();
    const Vec2 f{force.x, force.z};
    switch (mode) {
        case ForceMode::Force:
            w.addForce(body_, f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels the body's own: an acceleration of 3 on mass 4 is a
            // force of 12.
            w.addForce(body_, f * w.mass(body_));
            break;
        case ForceMode::Impulse:
            w.addImpulse(body_, f);
            break;
        case ForceMode::VelocityChange:
            w.addImpulse(body_, f * w.mass(body_));
            break;
    }
}

Vec3 Rigidbody::velocity() const {
    if (!module_ || !hasBody()) return Vec3(0.f);
    const Vec2 v = module_->world().velocity(body_);
    return {v.x, 0.f, v.y};
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (module_ && hasBody()) module_->world().setVelocity(body_, {v.x, v.z});
}

Vec3 Rigidbody::angularVelocity() const {
    if (!module_ || !hasBody()) return Vec3(0.f);
    return {0.f, module_->world().angularVelocity(body_), 0.f};
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (module_ && hasBody()) module_->world().setAngularVelocity(body_, w.y);
}

}  // namespace bs
