#pragma once

#include "platform/core/math.h"
#include "platform/render/RendererIndex.h"

namespace bs {

class Camera;
struct CameraView;

// One camera's render: culling against the camera's frustum (through the RendererIndex), then
// onWillRenderObject() for the components of every visible object, then the backend's drawing. A
// component may render another camera from its onWillRenderObject(); renders nest to a small depth.
class RenderPipeline {
public:
    static constexpr int kMaxNesting = 4;

    static void renderCamera(Camera& camera);
    static Camera* currentCamera();

    // Faces are culled the other way round while set (a mirrored view turns every triangle over).
    static bool invertCulling();
    static void setInvertCulling(bool on);

    // Counts of the last render of any camera.
    static const RendererIndex::Stats& lastStats();

    // The culling of `camera` without notifying or drawing: matrices and visible renderers.
    static void cull(const Camera& camera, CameraView& out, RendererIndex::Stats* stats = nullptr);
    // The (x, z) rectangle where the frustum, cut at the far plane, meets the heights [minY, maxY].
    // Empty (min > max) when it does not.
    static void groundRegion(const Camera& camera, float minY, float maxY, Vec2& outMin, Vec2& outMax);
};

}  // namespace bs
