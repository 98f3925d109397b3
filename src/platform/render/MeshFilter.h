#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {

class Mesh;

// The mesh an object shows: made by one of the engine's builders from the fields, or read from a mesh
// file. Objects with the same fields share one mesh.
//   Hull       size = beam, height, length; colors = hull, bottom, deck, mast, sail, flag
//   Island     size.x = radius; seed picks the coastline; colors = sand, grass, rock, trunk, leaves
//   Sphere     size.x = radius; colors = the colour
//   Box        size = the box; colors = the colour
//   WaterGrid  one unit across (scale the object), cells × cells quads
//   File       file = an OBJ file under the content tree ("Meshes/rock.obj")
// Missing colours keep the builder's own.
class MeshFilter : public Component {
public:
    enum class Builder { None = 0, Hull, Island, Sphere, Box, WaterGrid, File };

    Builder mesh = Builder::None;
    Vec3 size{1.f};
    int seed = 0;
    // More than 1: each copy adds (its serial modulo variants) to the seed, so copies of one template differ.
    int variants = 1;
    int cells = 64;
    std::vector<Color> colors;
    std::string file;

    void fields(FieldVisitor& v) override;

    // Null for Builder::None or a file that does not read (logged once per file).
    const std::shared_ptr<const Mesh>& sharedMesh();
    // Replaces the mesh from code; the fields no longer apply.
    void setSharedMesh(std::shared_ptr<const Mesh> m);

private:
    std::string key() const;
    std::shared_ptr<const Mesh> mesh_;
    bool built_ = false;
};

template <>
struct EnumNames<MeshFilter::Builder> {
    static constexpr EnumName list[] = {{"None", 0}, {"Hull", 1},      {"Island", 2}, {"Sphere", 3},
                                        {"Box", 4},  {"WaterGrid", 5}, {"File", 6}};
};

}  // namespace bs
