/*
 * Gives an object its materials and world bounds, and files it in the RendererIndex while enabled.
 * Materials come from the fields unless code supplies them, and the list is never left empty once
 * makeMaterials() has run. updateBounds() stores the matrix, box and sphere together; their
 * accessors return the values of its last call.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RendererIndex.h"
#include "platform/render/Shader.h"
#include "platform/render/WaterGridBuilder.h"

namespace bs {

void MeshRenderer::fields(FieldVisitor& v) {
    v.field("shader", shader);
    v.field("color", color);
    v.field("cull", cull);
    v.field("isStatic", isStatic);
}

void MeshRenderer::makeMaterials() {
    // Existing materials win, so changing the fields later does not alter them.
    if (!materials_.empty()) return;
    auto m = std::make_shared<Material>(shader);
    if (!m->shaderKnown())
        Log::error("MeshRenderer on \"" + gameObject().name() + "\": no shader named \"" + shader + "\", drawn as \"Lit\"");
    m->color = color;
    m->cull = cull;
    materials_.push_back(std::move(m));
}

void MeshRenderer::awake() { makeMaterials(); }

void MeshRenderer::onEnable() { RendererIndex::instance().add(*this); }

void MeshRenderer::onDisable() { RendererIndex::instance().remove(*this); }

const std::vector<std::shared_ptr<Material>>& MeshRenderer::sharedMaterials() {
    // Covers calls made before awake(), and lets material() take the first entry without a check.
    makeMaterials();
    return materials_;
}

Material& MeshRenderer::material() { return *sharedMaterials().front(); }

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Nulls are dropped; if nothing remains, makeMaterials() puts the fields' material back.
    materials.erase(std::remove(materials.begin(), materials.end(), nullptr), materials.end());
    materials_ = std::move(materials);
    makeMaterials();
}

const Mesh* MeshRenderer::mesh() const {
    // Searched again on each call until a filter turns up. The first sharedMesh() call may build
    // the mesh or read a file, despite the const here.
    if (!filter_) filter_ = Ref<MeshFilter>(getComponent<MeshFilter>());
    MeshFilter* f = filter_.get();
    return f ? f->sharedMesh().get() : nullptr;
}

void MeshRenderer::updateBounds() {
    world_ = transform().localToWorldMatrix();
    const Mesh* m = mesh();
    // Without a mesh all corners fall on the object's position, giving a radius of 0.
    const Vec3 lo = m ? m->boundsMin() : Vec3(0.f), hi = m ? m->boundsMax() : Vec3(0.f);
    Vec3 a(world_[3]), b(world_[3]);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes hi.x, lo.y, hi.z. All eight are needed, since
        // rotation can make any of them the outermost.
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 w = Vec3(world_ * Vec4(corner, 1.f));
        if (i == 0) a = b = w;
        a = glm::min(a, w);
        b = glm::max(b, w);
    }
    // The water shader raises waves above and below the flat mesh.
    if (!materials_.empty() && materials_.front()->shaderName() == "Water") {
        // Added after the transform, so the margin is in world units whatever the object's scale.
        a.y -= WaterGridBuilder::kAmplitude;
        b.y += WaterGridBuilder::kAmplitude;
    }
    min_ = a;
    max_ = b;
    center_ = (a + b) * 0.5f;
    // Half the diagonal, so the sphere encloses the box: extents of (2, 4, 4) give 3.
    radius_ = glm::length(b - a) * 0.5f;
    // A broken or overflowing transform would otherwise spread NaN or infinity through the bounds.
    if (!std::isfinite(radius_) || !std::isfinite(center_.x) || !std::isfinite(center_.y) || !std::isfinite(center_.z)) {
        center_ = min_ = max_ = Vec3(0.f);
        radius_ = -1.f;  // never visible
    }
}

}  // namespace bs
