/*
 * Keeps a moving object's recent positions as timed points: lateUpdate() drops expired ones from
 * the front and appends at the back. Enabling and disabling keep a process-wide list of trails in
 * step, which enabledTrails() hands out.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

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

void TrailRenderer::lateUpdate() {
    const float now = Time::time();
    const auto expired = [&](const Point& p) { return now - p.birthTime > time; };
    // Expiry comes before the emitting test, so a trail that has stopped emitting still shrinks.
    points_.erase(points_.begin(), std::find_if_not(points_.begin(), points_.end(), expired));
    if (!emitting) return;
    const Vec3 at = transform().position();
    if (points_.empty() || math::distance(points_.back().position, at) >= minVertexDistance)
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
