/*
 * Takes over the mesh data and measures its bounds once.
 */
#include "platform/render/Mesh.h"

namespace bs {

// The bounds read data_, not the moved-from parameter, so data_ must stay declared before min_ and
// max_.
Mesh::Mesh(std::string name, MeshData data)
    : name_(std::move(name)), data_(std::move(data)), min_(data_.boundsMin()), max_(data_.boundsMax()) {}

}  // namespace bs
