#pragma once

#include <cstddef>

#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

namespace bs {

// A mesh uploaded to the current GL context: positions, normals and colours, indexed triangles.
class GlMesh : public Mesh::Native {
public:
    GlMesh();
    ~GlMesh() override;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Replaces the contents; `dynamic` for meshes refilled every frame.
    void upload(const MeshData& mesh, bool dynamic = false);
    void draw() const;
    std::size_t indexCount() const { return count_; }

private:
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::size_t count_ = 0;
};

}  // namespace bs
