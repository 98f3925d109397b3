/*
 * Checks that generated islands keep within their radius, reach from below the sea to near their
 * peak height, and depend on the seed alone for a given radius and palette. Each mesh is built in
 * memory and its vertices are examined directly, with colours telling sand from grass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/IslandMeshBuilder.h"

namespace {

using bs::IslandMeshBuilder;

TEST(IslandMeshBuilder, StaysInsideItsRadiusAndRisesFromTheSea) {
    for (float radius : {3.f, 8.f, 11.f, 25.f})
        for (std::uint32_t seed : {0u, 1u, 77u}) {
            SCOPED_TRACE(::testing::Message() << "radius " << radius << " seed " << seed);
            const IslandMeshBuilder::Palette p;
            const bs::MeshData m = IslandMeshBuilder::build(radius, seed, p);
            ASSERT_GT(m.triangleCount(), 100u);
            for (const auto& v : m.vertices)
                ASSERT_LE(std::hypot(v.position.x, v.position.z), radius + 1e-3f);
            EXPECT_LT(m.boundsMin().y, 0.f) << "the beach runs under the water";
            // The summit may fall short of the nominal peak by up to a fifth.
            EXPECT_GT(m.boundsMax().y, IslandMeshBuilder::peakHeight(radius) * 0.8f);
            bool sand = false, grass = false;
            for (const auto& v : m.vertices) {
                sand |= v.color == p.sand;
                grass |= v.color == p.grass;
            }
            EXPECT_TRUE(sand && grass);
        }
}

TEST(IslandMeshBuilder, TheSeedPicksTheCoastline) {
    const IslandMeshBuilder::Palette p;
    const auto a = IslandMeshBuilder::build(8.f, 3, p), again = IslandMeshBuilder::build(8.f, 3, p);
    const auto b = IslandMeshBuilder::build(8.f, 4, p);
    ASSERT_EQ(a.vertices.size(), again.vertices.size());
    // Exact equality is meant: the same seed must repeat every position, not just come close.
    for (std::size_t i = 0; i < a.vertices.size(); ++i) ASSERT_EQ(a.vertices[i].position, again.vertices[i].position);
    // Different vertex counts already settle it, and the loop is then skipped, so it never indexes
    // past the shorter mesh.
    bool differs = a.vertices.size() != b.vertices.size();
    for (std::size_t i = 0; !differs && i < a.vertices.size(); ++i) differs = a.vertices[i].position != b.vertices[i].position;
    EXPECT_TRUE(differs);
}

}  // namespace
