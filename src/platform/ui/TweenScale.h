#pragma once

#include "platform/ui/UITweener.h"

namespace bs {

class UITable;

// Tweens the object's local scale from `from` to `to` (not limited, so overshooting curves overshoot).
// With `updateTable`, the nearest table layout on the object or above re-arranges after each step.
class TweenScale : public UITweener {
public:
    Vec3 from{1.f, 1.f, 1.f};
    Vec3 to{1.f, 1.f, 1.f};
    bool updateTable = false;

    void fields(FieldVisitor& v) override;

    Vec3 value() const;
    void setValue(const Vec3& v);

    void setStartToCurrentValue() { from = value(); }
    void setEndToCurrentValue() { to = value(); }
    void setCurrentValueToStart() { setValue(from); }
    void setCurrentValueToEnd() { setValue(to); }

    // Starts a scale tween on the object from its current scale to `scale`; a duration of 0 or less
    // applies the end at once and leaves the tween disabled.
    static TweenScale& begin(GameObject& go, float duration, const Vec3& scale);

protected:
    void onUpdate(float factor, bool isFinished) override;
};

}  // namespace bs
