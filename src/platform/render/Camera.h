#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {

class RenderTexture;

// A camera: the view is the object's placement looking along its forward axis, unless code sets its own
// world-to-camera or projection matrix. Enabled cameras are drawn every frame in depth order; a disabled
// one draws only when render() is called.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // 0: follow the target's (or the screen's) aspect.
    float aspectOverride = 0.f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    int depth = 0;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    // Bit n set: objects on layer n are drawn.
    int cullingMask = -1;
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view's height in metres
    // Null: the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    float aspect() const;
    void setAspect(float a) { aspectOverride = a; }

    // World to camera space: x right, y up, looking down -z (the usual GL convention, so the world's
    // left-handed z flips here).
    Mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const Mat4& m);
    void resetWorldToCameraMatrix();
    bool hasCustomWorldToCamera() const { return customView_; }
    Mat4 viewMatrix() const { return worldToCameraMatrix(); }

    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& m);
    void resetProjectionMatrix();
    bool hasCustomProjection() const { return customProjection_; }
    // The projection with its near plane replaced by `clipPlane` (camera space, (n, d) with n·x + d = 0),
    // so nothing on the plane's negative side is drawn and depth precision is kept.
    Mat4 calculateObliqueMatrix(const Vec4& clipPlane) const;

    // The eye in world space (from the world-to-camera matrix, so a custom view is honoured).
    Vec3 eyePosition() const;

    // Viewport point: x, y in [0, 1] from the bottom left, z the distance in front of the camera.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    // True when the point is in front of the camera and inside the viewport.
    bool seesPoint(const Vec3& world) const;

    // Draws this camera now into its target (with a window), or only culls and notifies the visible
    // objects (headless). Works on a disabled camera.
    void render();

    // The enabled camera of lowest depth, or null.
    static Camera* main();
    // The camera whose render is in progress (innermost), or null.
    static Camera* current();
    // Every enabled camera, ordered by depth (then by when it was enabled).
    static std::vector<Camera*> allCameras();

private:
    friend class RenderPipeline;
    Mat4 view_{1.f};
    Mat4 projection_{1.f};
    bool customView_ = false;
    bool customProjection_ = false;
};

template <>
struct EnumNames<Camera::ClearFlags> {
    static constexpr EnumName list[] = {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}};
};

}  // namespace bs
