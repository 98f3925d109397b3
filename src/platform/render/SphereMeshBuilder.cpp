/*
 * Builds a latitude-longitude sphere: rows of vertices from the top pole to the bottom one, then
 * two outward-facing triangles for each cell between rows.
 */
#include "platform/render/SphereMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace bs {

MeshData SphereMeshBuilder::build(float radius, int ringsIn, int segmentsIn, const Color& color) {
    // With fewer than 2 rings or 3 segments the surface would enclose no volume.
    const int rings = std::max(2, ringsIn), segments = std::max(3, segmentsIn);
    MeshData m;
    for (int j = 0; j <= rings; ++j) {
        const float phi = math::kPi * static_cast<float>(j) / static_cast<float>(rings);
        // The last column repeats the first one's position, so 2 rings and 3 segments give 3 × 4 =
        // 12 vertices and 36 indices.
        for (int i = 0; i <= segments; ++i) {
            const float theta = 2.f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m.vertices.push_back({n * radius, n, color});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(rings); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t a = j * row + i;
            m.indices.insert(m.indices.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
        }
    return m;
}

}  // namespace bs
