#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {

// A perspective camera: the view is the object's placement looking along its forward axis.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // 0: follow the screen's aspect.
    float aspectOverride = 0.f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    int depth = 0;

    void fields(FieldVisitor& v) override;

    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // Viewport point: x, y in [0, 1] from the bottom left, z the distance in front of the camera.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    // True when the point is in front of the camera and inside the viewport.
    bool seesPoint(const Vec3& world) const;

    static Camera* main();
};

}  // namespace bs
