/*
 * Drives the colour of one target, a text label before an image, which is the reverse of the alpha
 * tween's preference. The target is looked up on first use after each enable, and both color() and
 * setColor() go through that cached choice.
 */
#include "screens/TweenColorCanvas.h"

#include "platform/core/math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void TweenColorCanvas::fields(bs::FieldVisitor& v) {
    UITweener::fields(v);
    v.field("from", from);
    v.field("to", to);
}

void TweenColorCanvas::onEnable() { mCached = false; }

void TweenColorCanvas::Cache() {
    mCached = true;
    mText = bs::Ref<bs::Text>(getComponent<bs::Text>());
    mSr.reset();
    // The image is looked up only without a label, so at most one target is set.
    if (!mText) mSr = bs::Ref<bs::Image>(getComponent<bs::Image>());
}

bs::Color TweenColorCanvas::color() {
    if (!mCached) Cache();
    if (mText) return mText->color;
    if (mSr) return mSr->color;
    return {0.f, 0.f, 0.f, 1.f};
}

void TweenColorCanvas::setColor(const bs::Color& c) {
    if (!mCached) Cache();
    if (mText)
        mText->color = c;
    else if (mSr)
        mSr->color = c;
}

void TweenColorCanvas::onUpdate(float factor, bool) {
    // No clamp is applied here: a factor beyond 0 to 1 reaches lerp as it is.
    setColor(bs::math::lerp(from, to, factor));
}

TweenColorCanvas& TweenColorCanvas::Begin(bs::GameObject& go, float duration, const bs::Color& color) {
    TweenColorCanvas& t = UITweener::begin<TweenColorCanvas>(go, duration);
    // The start is read before sample() can write the end colour over it.
    t.from = t.color();
    t.to = color;
    if (duration <= 0.f) {
        t.sample(1.f, true);
        t.setEnabled(false);
    }
    return t;
}
