#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/Screen.h"

namespace bs {

void Camera::fields(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("nearClipPlane", nearClipPlane);
    v.field("farClipPlane", farClipPlane);
    v.field("aspectOverride", aspectOverride);
    v.field("backgroundColor", backgroundColor);
    v.field("depth", depth);
}

float Camera::aspect() const {
    return aspectOverride > 0 ? aspectOverride : static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// The world is left-handed (z forward); the view flips z so the usual right-handed projection applies.
Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 world = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1.f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const Vec4 clip = projectionMatrix() * (viewMatrix() * Vec4(world, 1.f));
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, local.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    const float h = 2.f * viewport.z * std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    const float w = h * aspect();
    const Vec3 local{(viewport.x - 0.5f) * w, (viewport.y - 0.5f) * h, viewport.z};
    return transform().position() + transform().rotation() * local;
}

bool Camera::seesPoint(const Vec3& world) const {
    const Vec3 v = worldToViewportPoint(world);
    return v.z > nearClipPlane && v.z < farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Engine::current().findObjectsOfType<Camera>())
        if (c->enabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

}  // namespace bs
