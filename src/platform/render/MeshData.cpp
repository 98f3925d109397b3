/*
 * Grows a triangle list face by face. Boxes and quads all end in addTriangle(), which settles the
 * normal and winding, so callers need only name the outer side. No vertex is shared between
 * triangles.
 */
#include "platform/render/MeshData.h"

#include <algorithm>

namespace bs {

void MeshData::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, const Vec3& outside) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The cross product's length is twice the area; a collapsed triangle has no direction to
    // normalize and is left out.
    if (len < 1e-9f) return;
    n /= len;
    // Swapping b and c along with the normal keeps winding and normal in agreement. For a =
    // (0,0,0), b = (1,0,0), c = (0,0,1) the normal is (0,-1,0); with (0,1,0) as outside it is
    // negated and a, c, b is stored.
    const bool flip = glm::dot(n, outside) < 0.f;
    if (flip) n = -n;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n, color});
    vertices.push_back({flip ? c : b, n, color});
    vertices.push_back({flip ? b : c, n, color});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                       const Vec3& outside) {
    // Corners must run around the rim, as the split follows the diagonal a-c. Each half gets its
    // own normal, so a bent quad shows a crease.
    addTriangle(a, b, c, color, outside);
    addTriangle(a, c, d, color, outside);
}

void MeshData::addBox(const Vec3& center, const Vec3& size, const Color& color) {
    const Vec3 h = size * 0.5f;
    // Takes signs of -1 or 1 and returns that corner of the box.
    auto p = [&](float x, float y, float z) { return center + Vec3(x * h.x, y * h.y, z * h.z); };
    addQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color, math::kForward);
    addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), color, math::kBack);
    addQuad(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), color, math::kRight);
    addQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color, math::kLeft);
    addQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), color, math::kUp);
    addQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color, math::kDown);
}

void MeshData::append(const MeshData& other) {
    // Taken before the insert, which changes the size: with 3 vertices present, the other mesh's
    // index 0 becomes 3.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

Vec3 MeshData::boundsMin() const {
    if (vertices.empty()) return Vec3(0.f);
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    Vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

Vec3 MeshData::boundsMax() const {
    if (vertices.empty()) return Vec3(0.f);
    Vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

}  // namespace bs
