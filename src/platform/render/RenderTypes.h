#pragma once

namespace bs {

// Names the effect component types for content files: "ParticleSystem", "TrailRenderer".
void registerRenderTypes();

}  // namespace bs
