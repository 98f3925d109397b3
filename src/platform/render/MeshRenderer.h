#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"
#include "platform/render/Material.h"

namespace bs {

class Mesh;
class MeshFilter;

// Draws the object's MeshFilter mesh with its materials. The fields make the first material when the
// renderer wakes; code may change or replace the materials afterwards. Enabled renderers are filed in the
// RendererIndex, so a camera only looks at those near its view.
class MeshRenderer : public Component {
public:
    std::string shader = "Lit";
    Color color{1, 1, 1, 1};
    CullMode cull = CullMode::Back;
    // The object never moves while enabled (islands, water tiles): it is filed once by place. Others are
    // looked at every frame.
    bool isStatic = false;

    void fields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials();
    Material& material();  // the first one
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The mesh of the MeshFilter beside it, or null.
    const Mesh* mesh() const;

    // World-space bounds from the mesh and the object's placement (a sphere around the box's centre).
    void updateBounds();
    const Vec3& boundsCenter() const { return center_; }
    float boundsRadius() const { return radius_; }
    const Vec3& boundsMin() const { return min_; }
    const Vec3& boundsMax() const { return max_; }
    const Mat4& localToWorld() const { return world_; }

private:
    friend class RendererIndex;
    void makeMaterials();

    std::vector<std::shared_ptr<Material>> materials_;
    mutable Ref<MeshFilter> filter_;  // found on first use
    Mat4 world_{1.f};
    Vec3 center_{0.f}, min_{0.f}, max_{0.f};
    float radius_ = 0.f;
    // Bookkeeping of the index: where this renderer is filed.
    std::vector<std::pair<std::int64_t, std::size_t>> cells_;
    std::size_t slot_ = 0;
    bool indexed_ = false;
    bool filedStatic_ = false;
    bool pending_ = false;
    std::uint64_t stamp_ = 0;
    std::uint64_t boundsFrame_ = 0;
};

template <>
struct EnumNames<CullMode> {
    static constexpr EnumName list[] = {{"Back", 0}, {"Front", 1}, {"Off", 2}};
};

}  // namespace bs
