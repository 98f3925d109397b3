/*
 * Models the sea as a sum of moving sine waves, with heights and normals derived from the same
 * formula so that they agree. build() samples both into a world-space grid, while buildTile()
 * makes a flat unit grid without waves. Both store vertices row by row and index them so that
 * triangles face up.
 */
#include "platform/render/WaterGridBuilder.h"

#include <algorithm>
#include <cmath>

namespace bs {
namespace {

struct Wave {
    float dx, dz, k, speed, share;
};
// The shares add up to 1, which keeps heightAt() within kAmplitude; changed shares must keep that
// sum.
constexpr Wave kWaves[] = {{0.8f, 0.6f, 0.11f, 1.1f, 0.5f}, {-0.5f, 0.86f, 0.19f, 1.6f, 0.3f}, {0.2f, -0.98f, 0.37f, 2.3f, 0.2f}};

}  // namespace

float WaterGridBuilder::heightAt(float x, float z, float time) {
    float h = 0;
    for (const Wave& w : kWaves) h += w.share * std::sin(w.k * (w.dx * x + w.dz * z) + w.speed * time);
    return h * kAmplitude;
}

Vec3 WaterGridBuilder::normalAt(float x, float z, float time) {
    float gx = 0, gz = 0;
    for (const Wave& w : kWaves) {
        // The slope along the wave's direction: differentiating the sine brings out the factor k.
        // dx and dz then split it between the axes.
        const float c = w.share * w.k * std::cos(w.k * (w.dx * x + w.dz * z) + w.speed * time) * kAmplitude;
        gx += c * w.dx;
        gz += c * w.dz;
    }
    return glm::normalize(Vec3(-gx, 1.f, -gz));
}

MeshData WaterGridBuilder::build(const Vec3& around, float extent, int cellsIn, float time, const Palette& p) {
    const int cells = std::max(1, cellsIn);
    const float step = std::max(1e-3f, extent) / static_cast<float>(cells);
    // With extent 100 and 50 cells, step is 2; around.x = 7.3 snaps to 6 and the grid starts at 6
    // - 50 = -44.
    const float x0 = std::floor(around.x / step) * step - step * static_cast<float>(cells) * 0.5f;
    const float z0 = std::floor(around.z / step) * step - step * static_cast<float>(cells) * 0.5f;
    MeshData m;
    m.vertices.reserve(static_cast<std::size_t>((cells + 1) * (cells + 1)));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = x0 + static_cast<float>(i) * step, z = z0 + static_cast<float>(j) * step;
            const float y = heightAt(x, z, time);
            // Maps -kAmplitude to 0 and +kAmplitude to 1. Squaring t below favours the deep
            // colour: still water at 0.5 is blended a quarter of the way.
            const float t = math::clamp01(y / (2.f * kAmplitude) + 0.5f);
            m.vertices.push_back({Vec3(x, y, z), normalAt(x, z, time), math::lerp(p.deep, p.crest, t * t)});
        }
    m.indices.reserve(static_cast<std::size_t>(cells * cells * 6));
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i) {
            const std::uint32_t a = j * row + i;
            m.indices.insert(m.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    return m;
}

MeshData WaterGridBuilder::buildTile(int cellsIn) {
    // The upper limit caps a tile at 513 × 513 vertices.
    const int cells = std::clamp(cellsIn, 1, 512);
    const float step = 1.f / static_cast<float>(cells);
    MeshData m;
    m.vertices.reserve(static_cast<std::size_t>((cells + 1) * (cells + 1)));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            m.vertices.push_back({Vec3(-0.5f + static_cast<float>(i) * step, 0.f, -0.5f + static_cast<float>(j) * step),
                                  math::kUp, Color{}});
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i) {
            const std::uint32_t a = j * row + i;
            m.indices.insert(m.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    return m;
}

}  // namespace bs
