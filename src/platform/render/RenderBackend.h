#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bs {

class Camera;
class MeshRenderer;

// What a camera sees this render: its matrices and the renderers that passed culling.
struct CameraView {
    Mat4 worldToCamera{1.f};
    Mat4 projection{1.f};
    Mat4 viewProjection{1.f};
    Vec3 eye{0.f};
    std::vector<MeshRenderer*> visible;
};

// Draws what the render pipeline culled. The window installs a GL backend; without one (headless) the
// pipeline still culls and notifies, and nothing is drawn.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void drawCamera(Camera& camera, const CameraView& view) = 0;

    static RenderBackend* current();
    // Null removes the backend. The caller keeps ownership.
    static void setCurrent(RenderBackend* backend);
};

}  // namespace bs
