#pragma once

#include <cstdint>

#include "platform/render/MeshData.h"

namespace bs {

// A rounded island around its origin: a sandy beach from just under the waterline (y = 0) up to a green
// dome with a rocky top and a few trees. The coastline wobbles by the seed, inside `radius` (the outline
// never reaches beyond it, so the island fits the collider it is sized to).
class IslandMeshBuilder {
public:
    struct Palette {
        Color sand{0.90f, 0.82f, 0.58f, 1.f};
        Color grass{0.33f, 0.62f, 0.26f, 1.f};
        Color rock{0.52f, 0.50f, 0.46f, 1.f};
        Color trunk{0.45f, 0.30f, 0.16f, 1.f};
        Color leaves{0.18f, 0.48f, 0.20f, 1.f};
    };

    static float peakHeight(float radius);
    static MeshData build(float radius, std::uint32_t seed, const Palette& palette);
};

}  // namespace bs
