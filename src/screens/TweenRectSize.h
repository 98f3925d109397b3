#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/UITweener.h"

namespace bs {
class RectTransform;
class UITable;
}  // namespace bs

// Tweens the size of an element's rectangle from `from` to `to`; the factor is not limited, so a curve
// that overshoots overshoots the size. With `updateTable` the nearest table layout above re-arranges
// after each step (and the switch clears itself when there is none).
class TweenRectSize : public bs::UITweener {
public:
    bs::Vec2 from{1.f, 1.f};
    bs::Vec2 to{1.f, 1.f};
    bool updateTable = false;
    bs::Ref<bs::RectTransform> mTrans;
    bs::Ref<bs::UITable> mTable;

    void fields(bs::FieldVisitor& v) override;

    bs::Vec2 sizeDelta();
    void setSizeDelta(bs::Vec2 size);
    bs::Vec2 value() { return sizeDelta(); }
    void setValue(bs::Vec2 size) { setSizeDelta(size); }

    void SetStartToCurrentValue() { from = sizeDelta(); }
    void SetEndToCurrentValue() { to = sizeDelta(); }
    void SetCurrentValueToStart() { setSizeDelta(from); }
    void SetCurrentValueToEnd() { setSizeDelta(to); }

    static TweenRectSize& Begin(bs::GameObject& go, float duration, bs::Vec2 size);

protected:
    void onUpdate(float factor, bool isFinished) override;

private:
    bs::RectTransform* rect();
};
