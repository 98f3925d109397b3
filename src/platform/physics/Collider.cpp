/*
 * Connects a collider component to PhysicsModule: enabling stores the module pointer, and later
 * lifecycle calls go through it. Setters only mark the collider, leaving the shape to be updated
 * at the next sync.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Fields.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"

namespace bs {

Collider::~Collider() {
    // If onDestroy() left the shape parked, this call destroys it; with no shape left it does
    // nothing.
    if (module_) module_->colliderDestroyed(*this);
}

void Collider::onEnable() {
    module_ = PhysicsModule::find();
    if (!module_) {
        PhysicsModule::warnMissing();
        return;
    }
    module_->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (module_) module_->colliderDisabled(*this);
}

void Collider::onDestroy() {
    if (module_) module_->colliderDestroyed(*this);
}

void Collider::settingsChanged() {
    settingsPending_ = true;
    // An unlisted collider needs no notice, as enabling it builds the shape from the current
    // values.
    if (listed_ && module_) module_->colliderSettingsChanged();
}

// A visitor may write the fields, so the shape is checked against them at the next sync.
void Collider::fields(FieldVisitor& v) {
    settingsChanged();
    v.field("isTrigger", isTrigger_);
    v.field("center", center_);
}

void Collider::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    settingsChanged();
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    settingsChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // While the shape is in the world, null here means it sits on static ground.
    if (shape_ && !parked_) return attached_.get();
    return getComponentInParent<Rigidbody>();
}

}  // namespace bs
