#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace bs {

void TrailRenderer::fields(FieldVisitor& v) {
    v.field("time", time);
    v.field("minVertexDistance", minVertexDistance);
    v.field("startWidth", startWidth);
    v.field("endWidth", endWidth);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.field("emitting", emitting);
}

namespace {

// math::distance(a, b) >= min, answered without the square root when one axis alone is that far apart:
// the rounded length is never below the largest of its components, as long as that component's square
// is a normal float (hence the floor on min). A NaN anywhere makes the length NaN (never far enough), so
// then the full test decides.
bool atLeastApart(const Vec3& a, const Vec3& b, float min) {
    const Vec3 d = a - b;
    const float x = std::fabs(d.x), y = std::fabs(d.y), z = std::fabs(d.z);
    if (min >= 1e-18f && (x >= min || y >= min || z >= min) && !std::isnan(x + y + z)) return true;
    return math::distance(a, b) >= min;
}

}  // namespace

void TrailRenderer::lateUpdate() {
    const float now = Time::time();
    if (!points_.empty() && now - points_.front().birthTime > time) {
        const auto expired = [&](const Point& p) { return now - p.birthTime > time; };
        points_.erase(points_.begin(), std::find_if_not(points_.begin(), points_.end(), expired));
    }
    if (!emitting) return;
    const Vec3 at = transform().position();
    if (points_.empty() || atLeastApart(points_.back().position, at, minVertexDistance))
        points_.push_back({at, now});
}

namespace {

std::vector<TrailRenderer*>& enabledList() {
    static std::vector<TrailRenderer*> list;
    return list;
}

}  // namespace

const std::vector<TrailRenderer*>& TrailRenderer::enabledTrails() { return enabledList(); }

void TrailRenderer::onEnable() { enabledList().push_back(this); }

void TrailRenderer::onDisable() {
    auto& list = enabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    clear();
}

void TrailRenderer::clear() {
    points_.clear();
}

float TrailRenderer::widthAt(int index) const {
    if (index < 0 || index >= positionCount()) return 0.f;
    const float age = Time::time() - points_[static_cast<std::size_t>(index)].birthTime;
    // With time 5, startWidth 1 and endWidth 0, a point 2 seconds old is 0.6 wide. A time of zero
    // or less gives endWidth without a division.
    return math::lerp(startWidth, endWidth, time > 0.f ? age / time : 1.f);
}

}  // namespace bs
