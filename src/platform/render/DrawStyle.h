#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/HullMeshBuilder.h"
#include "platform/render/IslandMeshBuilder.h"

namespace bs {

// How the renderer shows one object: which procedural mesh and in which colours. The game decides this
// per object (the engine knows nothing of ships); Shape::None leaves the object undrawn.
struct DrawStyle {
    enum class Shape { None, Hull, Island, Ball };

    Shape shape = Shape::None;
    // Hull: beam, height, length in metres. Island: the radius in x. Ball: the radius in x.
    Vec3 size{1.f};
    HullMeshBuilder::Palette hull;
    IslandMeshBuilder::Palette island;
    Color ball{0.12f, 0.12f, 0.13f, 1.f};
    // Picks among the shapes of one kind (the island's coastline).
    std::uint32_t variant = 0;
};

}  // namespace bs
