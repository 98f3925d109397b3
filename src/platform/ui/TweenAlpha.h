#pragma once

#include "platform/ui/UITweener.h"

namespace bs {

// Tweens an alpha from `from` to `to` (kept within the two). The target is the CanvasGroup on the object,
// else its Graphic (Image or Text), looked up at each step.
class TweenAlpha : public UITweener {
public:
    float from = 1.f;
    float to = 1.f;

    void fields(FieldVisitor& v) override;

    // The target's alpha; 1 without a target.
    float value() const;
    void setValue(float a);

    void setStartToCurrentValue() { from = value(); }
    void setEndToCurrentValue() { to = value(); }

    // Starts an alpha tween on the object from its current alpha to `alpha`; a duration of 0 or less
    // applies the end at once and leaves the tween disabled.
    static TweenAlpha& begin(GameObject& go, float duration, float alpha);

protected:
    void onUpdate(float factor, bool isFinished) override;
};

}  // namespace bs
