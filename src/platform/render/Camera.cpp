/*
 * Keeps a registry of enabled cameras and builds the matrices that turn world points into viewport
 * and screen points. Enabling and disabling edit the registry, which main() and allCameras() read.
 * View and projection are computed afresh on each call from the transform and the public fields,
 * unless a custom matrix is set, which then wins until it is reset. Drawing is left to
 * RenderPipeline.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Fields.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace bs {
namespace {

// A function-local static is built on first use, so the list exists however early a camera is
// enabled. It stays in enabling order.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

float sign(float v) { return v > 0.f ? 1.f : v < 0.f ? -1.f : 0.f; }

// Must run before std::clamp, which lets NaN through because each comparison with it is false.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

void Camera::fields(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("nearClipPlane", nearClipPlane);
    v.field("farClipPlane", farClipPlane);
    v.field("aspectOverride", aspectOverride);
    v.field("backgroundColor", backgroundColor);
    v.field("depth", depth);
    v.field("clearFlags", clearFlags);
    v.field("cullingMask", cullingMask);
    v.field("orthographic", orthographic);
    v.field("orthographicSize", orthographicSize);
}

void Camera::onEnable() { enabledCameras().push_back(this); }

void Camera::onDisable() {
    auto& all = enabledCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The override wins, then a target with a real size, then the screen, whose height is raised to at
// least 1 to avoid dividing by zero.
float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    if (targetTexture && targetTexture->width() > 0 && targetTexture->height() > 0)
        return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Mat4 Camera::worldToCameraMatrix() const {
    if (customView_) return view_;
    const Transform& t = transform();
    const Mat4 world = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // The object's scale is left out, so scaling it does not distort the view. The flip puts a
    // point 10 m ahead at z = -10.
    return glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(world);
}

void Camera::setWorldToCameraMatrix(const Mat4& m) {
    view_ = m;
    customView_ = true;
}

void Camera::resetWorldToCameraMatrix() { customView_ = false; }

Mat4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    const float nearPlane = std::clamp(finiteOr(nearClipPlane, 0.3f), 1e-4f, 1e7f);
    // The lower bound follows the near plane so the depth range never collapses: near 0.3 forces
    // far to at least 0.3013.
    const float farPlane = std::clamp(finiteOr(farClipPlane, 1000.f), nearPlane * 1.001f + 1e-3f, 1e8f);
    const float a = std::clamp(finiteOr(aspect(), 1.f), 1e-4f, 1e4f);
    if (orthographic) {
        const float h = std::clamp(finiteOr(std::abs(orthographicSize), 5.f), 1e-4f, 1e7f), w = h * a;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    // Stops short of 180 degrees, where the tangent of the half angle has no finite value.
    const float fov = std::clamp(finiteOr(fieldOfView, 60.f), 1e-2f, 179.f);
    return glm::perspective(fov * math::kDeg2Rad, a, nearPlane, farPlane);
}

void Camera::setProjectionMatrix(const Mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

void Camera::resetProjectionMatrix() { customProjection_ = false; }

// Lengyel's oblique near plane: the third row becomes the clip plane, scaled so the far corner of the
// frustum opposite the plane stays at depth 1.
Mat4 Camera::calculateObliqueMatrix(const Vec4& clipPlane) const {
    Mat4 p = projectionMatrix();
    // The far corner towards which the clip plane's normal leans, taken from clip space back to
    // camera space. A zero component gives 0, the middle of that axis.
    const Vec4 q = glm::inverse(p) * Vec4(sign(clipPlane.x), sign(clipPlane.y), 1.f, 1.f);
    const float d = glm::dot(clipPlane, q);
    // The plane passes through that corner, so the scale below would blow up; the ordinary
    // projection is returned instead.
    if (std::abs(d) < 1e-12f) return p;
    const Vec4 c = clipPlane * (2.f / d);
    // GL's near plane is row 3 plus row 2 (glm indexes column first), so setting row 2 to c minus
    // row 3 makes that sum exactly c.
    p[0][2] = c.x - p[0][3];
    p[1][2] = c.y - p[1][3];
    p[2][2] = c.z - p[2][3];
    p[3][2] = c.w - p[3][3];
    return p;
}

Vec3 Camera::eyePosition() const {
    if (!customView_) return transform().position();
    return Vec3(glm::inverse(view_) * Vec4(0, 0, 0, 1));
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec4 eye = worldToCameraMatrix() * Vec4(world, 1.f);
    const Vec4 clip = projectionMatrix() * eye;
    // The point lies level with the eye and has no finite projection, so the viewport's centre
    // stands in and the depth is still reported.
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, -eye.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    // Height of the view at that distance: 60 degrees at 10 m gives about 11.55 m.
    const float h = 2.f * viewport.z * std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    const float w = h * aspect();
    const Vec3 local{(viewport.x - 0.5f) * w, (viewport.y - 0.5f) * h, viewport.z};
    return transform().position() + transform().rotation() * local;
}

bool Camera::seesPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return v.z > nearClipPlane && v.z < farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

void Camera::render() { RenderPipeline::renderCamera(*this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    // The strict comparison lets the camera enabled first win a tie in depth.
    for (Camera* c : enabledCameras())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

Camera* Camera::current() { return RenderPipeline::currentCamera(); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = enabledCameras();
    // Sorts a copy, leaving the registry in the enabling order that settles ties.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace bs
