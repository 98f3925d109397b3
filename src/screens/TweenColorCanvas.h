#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/UITweener.h"

namespace bs {
class Image;
class Text;
}  // namespace bs

// Tweens the colour of an element's text label, else of its image, from `from` to `to`; the colour stays
// between the two whatever the curve does.
class TweenColorCanvas : public bs::UITweener {
public:
    bs::Color from{1.f, 1.f, 1.f, 1.f};
    bs::Color to{1.f, 1.f, 1.f, 1.f};
    bool mCached = false;
    bs::Ref<bs::Text> mText;
    bs::Ref<bs::Image> mSr;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;

    // The target's colour; black without one.
    bs::Color color();
    void setColor(const bs::Color& c);
    bs::Color value() { return color(); }
    void setValue(const bs::Color& c) { setColor(c); }

    void SetStartToCurrentValue() { from = color(); }
    void SetEndToCurrentValue() { to = color(); }
    void SetCurrentValueToStart() { setColor(from); }
    void SetCurrentValueToEnd() { setColor(to); }

    static TweenColorCanvas& Begin(bs::GameObject& go, float duration, const bs::Color& color);

protected:
    void onUpdate(float factor, bool isFinished) override;

private:
    void Cache();
};
