#pragma once

#include "platform/render/MeshData.h"

namespace bs {

// A smooth sphere around its origin.
class SphereMeshBuilder {
public:
    static MeshData build(float radius, int rings, int segments, const Color& color);
};

}  // namespace bs
