/*
 * Renders a camera in three stages: cull, notify, draw. cull() computes the matrices, has
 * groundRegion() reduce the frustum to a rectangle on the ground, and lets the RendererIndex
 * gather what is visible. renderCamera() then notifies the components of those objects and passes
 * the surviving renderers to the backend. A shared stack of the cameras being rendered limits
 * nesting and supplies currentCamera().
 */
#include "platform/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"

namespace bs {
namespace {

std::vector<Camera*> gStack;
bool gInvert = false;
RendererIndex::Stats gStats;

}  // namespace

Camera* RenderPipeline::currentCamera() { return gStack.empty() ? nullptr : gStack.back(); }

bool RenderPipeline::invertCulling() { return gInvert; }

void RenderPipeline::setInvertCulling(bool on) { gInvert = on; }

const RendererIndex::Stats& RenderPipeline::lastStats() { return gStats; }

void RenderPipeline::groundRegion(const Camera& camera, float minY, float maxY, Vec2& outMin, Vec2& outMax) {
    outMin = Vec2(1.f);
    outMax = Vec2(-1.f);
    // Written as a negation so that NaN heights also leave the rectangle empty, as do the reversed
    // heights of an index with no static renderers.
    if (!(minY <= maxY)) return;
    const float n = std::max(camera.nearClipPlane, 1e-4f);
    const float f = std::max(camera.farClipPlane, n + 1e-3f);
    const float aspect = std::max(camera.aspect(), 1e-4f);
    Vec3 corners[8];
    // The bits of i choose the corner: bit 0 the right side, bit 1 the top, bit 2 the far plane.
    // Corner 5 is thus right, bottom, far. The view looks along negative z, hence -d.
    for (int i = 0; i < 8; ++i) {
        const float d = (i & 4) ? f : n;
        float hy, hx;
        if (camera.orthographic) {
            hy = camera.orthographicSize;
        } else {
            hy = d * std::tan(std::clamp(camera.fieldOfView, 1e-2f, 179.f) * math::kDeg2Rad * 0.5f);
        }
        hx = hy * aspect;
        corners[i] = Vec3((i & 1) ? hx : -hx, (i & 2) ? hy : -hy, -d);
    }
    const Mat4 toWorld = glm::inverse(camera.worldToCameraMatrix());
    for (Vec3& c : corners) c = Vec3(toWorld * Vec4(c, 1.f));
    // Each pair differs in exactly one bit of the corner number, which makes it an edge. The
    // corners of the frustum cut to the height range all lie on these edges, so clipping them is
    // enough to bound it.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    bool any = false;
    auto grow = [&](const Vec3& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
        if (!any) {
            outMin = outMax = Vec2(p.x, p.z);
            any = true;
        }
        outMin = glm::min(outMin, Vec2(p.x, p.z));
        outMax = glm::max(outMax, Vec2(p.x, p.z));
    };
    for (const auto& e : kEdges) {
        Vec3 a = corners[e[0]], b = corners[e[1]];
        // Keep the part of the edge between the two heights.
        if (a.y > b.y) std::swap(a, b);
        if (b.y < minY || a.y > maxY) continue;
        const Vec3 d = b - a;
        // Both cuts are measured from the lower end a. For heights 0 to 10 and an edge rising from
        // -10 to 30, d.y is 40, so lo lies at 10/40 and hi at 20/40 of the edge. A level edge
        // skips the division.
        const Vec3 lo = (a.y < minY && d.y != 0.f) ? a + d * ((minY - a.y) / d.y) : a;
        const Vec3 hi = (b.y > maxY && d.y != 0.f) ? a + d * ((maxY - a.y) / d.y) : b;
        grow(lo);
        grow(hi);
    }
}

void RenderPipeline::cull(const Camera& camera, CameraView& out, RendererIndex::Stats* stats) {
    out.worldToCamera = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.viewProjection = out.projection * out.worldToCamera;
    out.eye = camera.eyePosition();
    out.visible.clear();
    RendererIndex& index = RendererIndex::instance();
    // Filing can widen the static height range, so it must come before groundRegion() reads it.
    index.filePending();
    Vec2 lo, hi;
    groundRegion(camera, index.staticMinY(), index.staticMaxY(), lo, hi);
    index.collect(Frustum(out.viewProjection), lo, hi, camera.cullingMask, out.visible, stats);
}

void RenderPipeline::renderCamera(Camera& camera) {
    if (!camera.alive() || static_cast<int>(gStack.size()) >= kMaxNesting) return;
    // A camera already on the stack is not entered again, so a component cannot make a camera
    // render itself through a notification.
    if (std::find(gStack.begin(), gStack.end(), &camera) != gStack.end()) return;
    gStack.push_back(&camera);
    // The stack is popped however the render ends (a backend or a notified component may throw).
    struct Pop {
        ~Pop() { gStack.pop_back(); }
    } pop;
    CameraView view;
    RendererIndex::Stats stats;
    cull(camera, view, &stats);
    Engine& engine = Engine::current();
    for (MeshRenderer* r : view.visible) {
        if (!r->alive()) continue;
        GameObject& go = r->gameObject();
        // Goes by index and rereads the size each time, because a notified component may add or
        // remove components, which would invalidate iterators.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* c = go.components()[i].get();
            if (c && c->alive()) engine.dispatchWillRender(*c);
        }
    }
    // A notified component may have destroyed or disabled what it was on.
    view.visible.erase(std::remove_if(view.visible.begin(), view.visible.end(),
                                      [](MeshRenderer* r) { return !r->alive() || !r->isActiveAndEnabled(); }),
                       view.visible.end());
    if (camera.alive())
        if (RenderBackend* backend = RenderBackend::current()) backend->drawCamera(camera, view);
    // Stored last because nested renders write gStats too; the outer render's counts must replace
    // theirs. The visible count is then taken after the removals above.
    gStats = stats;
    gStats.visible = static_cast<int>(view.visible.size());
}

}  // namespace bs
