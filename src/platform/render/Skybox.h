#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {

class Material;

// The sky a camera on the same object clears to when its clear flags say Skybox. The fields make a
// "Skybox" gradient material; code may hand it any material instead (null: the scene's skybox).
class Skybox : public Component {
public:
    Color skyTint{0.28f, 0.49f, 0.78f, 1.f};
    Color horizonColor{0.78f, 0.86f, 0.92f, 1.f};
    Color groundColor{0.36f, 0.45f, 0.52f, 1.f};

    void fields(FieldVisitor& v) override;

    const std::shared_ptr<Material>& material();
    void setMaterial(std::shared_ptr<Material> m);

private:
    std::shared_ptr<Material> material_;
    bool made_ = false;
};

}  // namespace bs
