/*
 * Checks the geometry of generated ship hulls and spheres without drawing anything. Meshes are
 * built from a size and colours, then their vertices, normals and indices are searched directly.
 * Hull parts are told apart by vertex colour, so the tests depend on the builder copying palette
 * colours unchanged. Hulls are centred on the origin with the bow towards positive z and the
 * waterline at y 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/HullMeshBuilder.h"
#include "platform/render/SphereMeshBuilder.h"

namespace {

using bs::HullMeshBuilder;
using bs::Vec3;

// The comparison is exact, so a shaded or blended colour would not be found.
bool hasColor(const bs::MeshData& m, const bs::Color& c) {
    for (const auto& v : m.vertices)
        if (v.color == c) return true;
    return false;
}

TEST(HullMeshBuilder, FitsTheHullSizeWithTheBowForward) {
    struct Case {
        Vec3 size;
        int masts;
    };
    for (const Case& c : {Case{{2.4f, 2.f, 7.f}, 2}, Case{{3.6f, 2.f, 11.f}, 3}, Case{{4.8f, 4.f, 14.f}, 3}}) {
        SCOPED_TRACE(c.size.z);
        const HullMeshBuilder::Palette p;
        const bs::MeshData m = HullMeshBuilder::build(c.size, p);
        // Must hold before the search for the bow, which starts from the first vertex.
        ASSERT_GT(m.triangleCount(), 50u);
        EXPECT_EQ(HullMeshBuilder::mastCount(c.size), c.masts);
        // Length within the collider (sails billow forward a little past the hull, never past the bow).
        EXPECT_LE(m.boundsMax().z, c.size.z * 0.5f + 1e-3f);
        EXPECT_GE(m.boundsMin().z, -c.size.z * 0.5f - 1e-3f);
        EXPECT_LT(m.boundsMin().y, 0.f) << "the keel is under the waterline";
        EXPECT_GT(m.boundsMax().y, c.size.y) << "the masts stand above the hull";
        // The foremost point is the narrow bow, not a corner of a box.
        const bs::MeshVertex* bow = &m.vertices.front();
        for (const auto& v : m.vertices)
            if (v.position.z > bow->position.z) bow = &v;
        // A tenth of the beam: within 0.24 of the centre line for a hull 2.4 wide, where the
        // corner of a box would lie at 1.2.
        EXPECT_LT(std::abs(bow->position.x), c.size.x * 0.1f);
        EXPECT_TRUE(hasColor(m, p.sail));
        EXPECT_TRUE(hasColor(m, p.deck));
        for (const auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-3f);
    }
}

TEST(HullMeshBuilder, DeckFacesUpAndHullSidesFaceOut) {
    const HullMeshBuilder::Palette p;
    const bs::MeshData m = HullMeshBuilder::build({2.4f, 2.f, 7.f}, p);
    int deckFaces = 0, sideFaces = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // The first corner stands for the whole triangle, for its colour as well as its normal.
        const auto& v = m.vertices[m.indices[i]];
        if (v.color == p.deck && v.normal.y > 0.9f) ++deckFaces;
        // Sides: hull-coloured faces away from the centre line that look mostly sideways.
        if (v.color == p.hull && std::abs(v.position.x) > 0.5f && std::abs(v.normal.x) > 0.5f) {
            ++sideFaces;
            // Equal signs mean facing away from the centre line: a normal of -0.9 at x -1.2 gives
            // +1.08, an inward one a negative product.
            EXPECT_GT(v.normal.x * v.position.x, 0.f) << "a side of the hull faces inwards";
        }
    }
    // These counts keep the test from passing when the loop matched no faces.
    EXPECT_GT(deckFaces, 6);
    EXPECT_GT(sideFaces, 6);
}

TEST(SphereMeshBuilder, EveryVertexOnTheSphere) {
    const bs::MeshData m = bs::SphereMeshBuilder::build(0.4f, 8, 12, {0.1f, 0.1f, 0.1f, 1.f});
    ASSERT_FALSE(m.indices.empty());
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.position), 0.4f, 1e-4f);
        // An inward normal would give -1 here.
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1.f, 1e-4f);
    }
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
}

}  // namespace
