#pragma once

namespace bs {

// Names the render component types for content files: "ParticleSystem", "TrailRenderer", "MeshFilter",
// "MeshRenderer", "Skybox", "FlareLayer".
void registerRenderTypes();

}  // namespace bs
