#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace bs {

void registerRenderTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<ParticleSystem>("ParticleSystem");
    r.add<TrailRenderer>("TrailRenderer");
}

}  // namespace bs
