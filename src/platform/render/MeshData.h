#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace bs {

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Color color;
};

// A triangle mesh on the CPU, as the builders make it and a renderer uploads it.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Flat-shaded faces: each gets its own vertices with the face normal. Corners are taken in the order
    // that makes the normal point to the side the caller names as outside.
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color, const Vec3& outside);
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color, const Vec3& outside);
    // An axis-aligned box given by its centre and full size.
    void addBox(const Vec3& center, const Vec3& size, const Color& color);
    void append(const MeshData& other);

    std::size_t triangleCount() const { return indices.size() / 3; }
    // The smallest and largest corner of the vertices (both zero when empty).
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};

}  // namespace bs
