#pragma once

#include <memory>
#include <string>

#include "platform/render/MeshData.h"

namespace bs {

// A finished triangle mesh shared by every renderer that shows it, with its local bounds. The backend
// keeps its GPU copy in `native`, made on first draw.
class Mesh {
public:
    struct Native {
        virtual ~Native() = default;
    };

    Mesh(std::string name, MeshData data);

    const std::string& name() const { return name_; }
    const MeshData& data() const { return data_; }
    const Vec3& boundsMin() const { return min_; }
    const Vec3& boundsMax() const { return max_; }
    std::size_t triangleCount() const { return data_.triangleCount(); }

    Native* native() const { return native_.get(); }
    void setNative(std::unique_ptr<Native> n) const { native_ = std::move(n); }

private:
    std::string name_;
    MeshData data_;
    Vec3 min_, max_;
    mutable std::unique_ptr<Native> native_;
};

}  // namespace bs
