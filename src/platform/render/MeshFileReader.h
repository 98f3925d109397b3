#pragma once

#include <string>

#include "platform/render/MeshData.h"

namespace bs {

// Reads a Wavefront OBJ mesh: "v x y z [r g b]" positions (with optional vertex colours in [0, 1]),
// "vn" normals and "f" faces of three or more corners ("i", "i/t", "i//n", "i/t/n", negative indices
// count from the end); faces are fanned into triangles. Faces without normals get the face normal.
// Everything else is ignored.
class MeshFileReader {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // False (and `error` says why and where) for a missing, oversized or malformed file.
    static bool readFile(const std::string& path, MeshData& out, std::string& error);
    static bool parse(const std::string& text, MeshData& out, std::string& error);
};

}  // namespace bs
