#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {

// A trail behind a moving object: while `emitting`, after the frame's updates it records the object's
// position whenever it has moved `minVertexDistance` from the last recorded point; points older than
// `time` seconds (game time) go. Turning emission off lets the trail fade out; deactivating the object
// or clear() removes it at once, so a pooled object that jumps elsewhere leaves no streak behind.
class TrailRenderer : public Component {
public:
    struct Point {
        Vec3 position{0.f};
        float birthTime = 0.f;
    };

    float time = 5.f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.f;
    float endWidth = 0.f;
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    bool emitting = true;

    void fields(FieldVisitor& v) override;
    void lateUpdate() override;
    void onEnable() override;
    void onDisable() override;
    // Every enabled trail, for the renderer.
    static const std::vector<TrailRenderer*>& enabledTrails();

    void clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    // Width at a point: startWidth at the newest, towards endWidth as the point ages.
    float widthAt(int index) const;

private:
    std::vector<Point> points_;
};

}  // namespace bs
