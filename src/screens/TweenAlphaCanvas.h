#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/ui/UITweener.h"

namespace bs {
class CanvasGroup;
class Image;
class Material;
class Text;
}  // namespace bs

// Fades an element: its image, else the material of its renderer, else its text label, else its canvas
// group (the first found wins). The alpha stays between `from` and `to` whatever the curve does.
class TweenAlphaCanvas : public bs::UITweener {
public:
    float from = 1.f;
    float to = 1.f;
    bool mCached = false;
    bs::Ref<bs::CanvasGroup> mGroup;
    std::shared_ptr<bs::Material> mMat;
    bs::Ref<bs::Text> mText;
    bs::Ref<bs::Image> mSr;
    bs::Color textColor{1.f, 1.f, 1.f, 1.f};
    float alphaGroup = 1.f;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;

    // The target's alpha: the image's, else the material's, else 1.
    float alpha();
    void setAlpha(float a);
    float value() { return alpha(); }
    void setValue(float a) { setAlpha(a); }

    void SetStartToCurrentValue() { from = alpha(); }
    void SetEndToCurrentValue() { to = alpha(); }

    // Gets or adds the tween on the object and runs it from the current alpha to `alpha`; a duration of 0
    // or less applies the end at once and leaves the tween disabled.
    static TweenAlphaCanvas& Begin(bs::GameObject& go, float duration, float alpha);

protected:
    void onUpdate(float factor, bool isFinished) override;

private:
    void Cache();
};
