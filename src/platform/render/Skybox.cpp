/*
 * Builds the gradient material from the three colours on the first request, unless setMaterial()
 * came first.
 */
#include "platform/render/Skybox.h"

#include "platform/core/Fields.h"
#include "platform/render/Material.h"

namespace bs {

void Skybox::fields(FieldVisitor& v) {
    v.field("skyTint", skyTint);
    v.field("horizonColor", horizonColor);
    v.field("groundColor", groundColor);
}

const std::shared_ptr<Material>& Skybox::material() {
    if (!made_) {
        // A flag rather than a null test, so a null given to setMaterial() stays. Later colour
        // changes do not reach the made material.
        made_ = true;
        material_ = std::make_shared<Material>("Skybox");
        material_->setColor("_SkyTint", skyTint);
        material_->setColor("_HorizonColor", horizonColor);
        material_->setColor("_GroundColor", groundColor);
    }
    return material_;
}

void Skybox::setMaterial(std::shared_ptr<Material> m) {
    made_ = true;
    material_ = std::move(m);
}

}  // namespace bs
