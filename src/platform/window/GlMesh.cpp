/*
 * Keeps indexed triangles in GL buffers: the constructor records the vertex layout once in a
 * vertex array, upload() refills both buffers, and draw() issues as many indices as the last
 * upload held.
 */
#include "platform/window/GlMesh.h"

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/window/GlContext.h"

namespace bs {

static_assert(sizeof(MeshVertex) == 10 * sizeof(float), "MeshVertex is uploaded as ten packed floats");

GlMesh::GlMesh() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the bound vertex array, so binding vao_ later brings
    // it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Locations 0, 1 and 2 are position, normal and colour; a shader drawing this mesh must use
    // the same numbers.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    if (!GlContext::alive()) return;
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMesh::upload(const MeshData& mesh, bool dynamic) {
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(vao_);
    // Unlike the index buffer, the array buffer binding is not part of the vertex array and has to
    // be made again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), usage);
    glBindVertexArray(0);
    count_ = mesh.indices.size();
}

void GlMesh::draw() const {
    // True before the first upload and after an empty one.
    if (count_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count_), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace bs
