/*
 * Checks the generated sea surface: its extent and wave height, its steadiness when the viewer
 * moves a little, and its normals against slopes measured from the height function. It calls the
 * builder's static functions directly and needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/render/WaterGridBuilder.h"

namespace {

using bs::Vec3;
using bs::WaterGridBuilder;

TEST(WaterGridBuilder, CoversTheAreaAroundThePointWithBoundedWaves) {
    const Vec3 around{123.4f, 45.f, -876.5f};
    const auto m = WaterGridBuilder::build(around, 400.f, 40, 7.5f, {});
    // Forty cells a side need 41 vertices a side, and each cell is split into two triangles.
    EXPECT_EQ(m.vertices.size(), 41u * 41u);
    EXPECT_EQ(m.triangleCount(), 40u * 40u * 2u);
    // Half the side is 200. The 10 units of slack are one cell, 400 / 40, by which snapping may
    // shift the grid.
    EXPECT_LE(m.boundsMin().x, around.x - 190.f);
    EXPECT_GE(m.boundsMax().x, around.x + 190.f);
    EXPECT_LE(m.boundsMin().z, around.z - 190.f);
    EXPECT_GE(m.boundsMax().z, around.z + 190.f);
    for (const auto& v : m.vertices) ASSERT_LE(std::abs(v.position.y), WaterGridBuilder::kAmplitude + 1e-4f);
    EXPECT_GT(m.boundsMax().y - m.boundsMin().y, WaterGridBuilder::kAmplitude) << "the sea is not flat";
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
}

TEST(WaterGridBuilder, WavesStayPutWhileTheGridFollows) {
    // A small move of the camera keeps every vertex where it was: the grid snaps to whole cells.
    const auto a = WaterGridBuilder::build({10.f, 0, 10.f}, 100.f, 20, 1.f, {});
    // Cells are 100 / 20 = 5 wide, so moving from 10 to 11 and 12 stays within the same snapped
    // position.
    const auto b = WaterGridBuilder::build({11.f, 0, 12.f}, 100.f, 20, 1.f, {});
    std::set<std::pair<float, float>> at;
    for (const auto& v : a.vertices) at.insert({v.position.x, v.position.z});
    int shared = 0;
    for (const auto& v : b.vertices) shared += at.count({v.position.x, v.position.z}) ? 1 : 0;
    // Looks positions up as exact floats, so even a tiny drift of the grid would fail.
    EXPECT_EQ(shared, static_cast<int>(b.vertices.size()));
}

TEST(WaterGridBuilder, NormalsFollowTheSlope) {
    const float e = 0.01f;
    for (const Vec3 p : {Vec3(0, 0, 0), Vec3(13.f, 0, -7.f), Vec3(-40.f, 0, 95.f)}) {
        const float t = 3.3f;
        // Central difference: the rise between two points e to either side, divided by their
        // distance 2e.
        const float dx = (WaterGridBuilder::heightAt(p.x + e, p.z, t) - WaterGridBuilder::heightAt(p.x - e, p.z, t)) / (2 * e);
        const float dz = (WaterGridBuilder::heightAt(p.x, p.z + e, t) - WaterGridBuilder::heightAt(p.x, p.z - e, t)) / (2 * e);
        // A surface of height h(x, z) has the upward normal (-dh/dx, 1, -dh/dz). Both normals are
        // unit length, so a dot product near 1 means they point the same way.
        const Vec3 expected = glm::normalize(Vec3(-dx, 1.f, -dz));
        const Vec3 n = WaterGridBuilder::normalAt(p.x, p.z, t);
        EXPECT_NEAR(glm::dot(n, expected), 1.f, 1e-4f);
    }
}

}  // namespace
