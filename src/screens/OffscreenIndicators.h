#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

namespace bs {
class Camera;
class RectTransform;
}  // namespace bs

// Marks every bot the camera does not see with a badge at the screen edge, on the line from the
// screen's centre towards the bot, and a pip on the badge's side that faces the bot. Badges are copies of
// `indicatorTemplate` made under this object as they are needed and hidden when their bot comes into
// view or sinks.
class OffscreenIndicators : public bs::Component {
public:
    bs::Ref<bs::GameObject> indicatorTemplate;
    // Distance in canvas units from the badge's centre to the screen edge.
    float margin = 40.f;
    // Distance in canvas units from the badge's centre to its pip.
    float pipDistance = 22.f;

    void fields(bs::FieldVisitor& v) override;
    void lateUpdate() override;

    // Where a badge for a point at `viewport` (a camera viewport point, z the depth) goes on a screen of
    // `screen` pixels, kept `inset` pixels inside the edges, and the unit direction it points in. False
    // when the point is in view, so no badge is needed.
    static bool placeOnEdge(bs::Vec3 viewport, bs::Vec2 screen, float inset, bs::Vec2& position,
                            bs::Vec2& direction);

    // Badges currently shown, in the order the bots were found; for tests and screenshots.
    std::vector<bs::GameObject*> shownIndicators() const;

private:
    bs::GameObject* indicator(std::size_t index);

    std::vector<bs::Ref<bs::GameObject>> indicators_;
};
