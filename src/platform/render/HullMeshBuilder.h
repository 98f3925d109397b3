#pragma once

#include "platform/render/MeshData.h"

namespace bs {

// A sailing ship around its origin: bow towards +z, the waterline at y = 0, a hull of the given beam (x),
// height (y) and length (z) with a deck, a raised stern, masts and sails sized to the hull.
class HullMeshBuilder {
public:
    struct Palette {
        Color hull{0.55f, 0.34f, 0.17f, 1.f};
        Color bottom{0.30f, 0.20f, 0.12f, 1.f};
        Color deck{0.78f, 0.62f, 0.40f, 1.f};
        Color mast{0.40f, 0.26f, 0.14f, 1.f};
        Color sail{0.97f, 0.96f, 0.91f, 1.f};
        Color flag{0.85f, 0.15f, 0.12f, 1.f};
    };

    // Masts: two on hulls shorter than 9 m, three from 9 m on.
    static int mastCount(const Vec3& size);
    static MeshData build(const Vec3& size, const Palette& palette);
};

}  // namespace bs
