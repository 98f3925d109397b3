/*
 * Registers the render components with the shared TypeRegistry under the names content files use,
 * so changing a string here changes what those files must say. Nothing is registered until
 * registerRenderTypes() is called.
 */
#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Skybox.h"
#include "platform/render/TrailRenderer.h"

namespace bs {

void registerRenderTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<ParticleSystem>("ParticleSystem");
    r.add<TrailRenderer>("TrailRenderer");
    r.add<MeshFilter>("MeshFilter");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Skybox>("Skybox");
    r.add<FlareLayer>("FlareLayer");
}

}  // namespace bs
