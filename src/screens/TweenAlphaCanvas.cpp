/*
 * Drives the alpha of one target on the object, chosen on first use and kept until the component
 * is next enabled. Each tween step goes through onUpdate() to setAlpha(), which writes to the
 * target that Cache() picked.
 */
#include "screens/TweenAlphaCanvas.h"

#include "platform/core/math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void TweenAlphaCanvas::fields(bs::FieldVisitor& v) {
    UITweener::fields(v);
    v.field("from", from);
    v.field("to", to);
}

// Drops the choice, so a component added or removed while this was disabled is noticed at the next
// read or write.
void TweenAlphaCanvas::onEnable() { mCached = false; }

void TweenAlphaCanvas::Cache() {
    mCached = true;
    mSr = bs::Ref<bs::Image>(getComponent<bs::Image>());
    // The other targets are cleared before the search, so a stale one from an earlier choice
    // cannot be written.
    mMat.reset();
    mText.reset();
    mGroup.reset();
    if (mSr) return;
    if (auto* renderer = getComponent<bs::MeshRenderer>()) {
        // The result is dropped: the call matters for what it does to the renderer before its
        // first material is read.
        renderer->material();
        mMat = renderer->sharedMaterials().front();
        return;
    }
    mText = bs::Ref<bs::Text>(getComponent<bs::Text>());
    if (mText) {
        textColor = mText->color;
        return;
    }
    mGroup = bs::Ref<bs::CanvasGroup>(getComponent<bs::CanvasGroup>());
    if (mGroup) alphaGroup = mGroup->alpha;
}

float TweenAlphaCanvas::alpha() {
    if (!mCached) Cache();
    if (mSr) return mSr->color.a;
    if (mMat) return mMat->color.a;
    return 1.f;
}

void TweenAlphaCanvas::setAlpha(float a) {
    if (!mCached) Cache();
    if (mSr) {
        mSr->color.a = a;
    } else if (mMat) {
        mMat->color.a = a;
    } else if (mText) {
        // The label's colour is read again at each write, so a change made elsewhere to its red,
        // green or blue survives the fade.
        textColor = mText->color;
        textColor.a = a;
        mText->color = textColor;
    } else if (mGroup) {
        alphaGroup = a;
        mGroup->alpha = a;
    }
}

void TweenAlphaCanvas::onUpdate(float factor, bool) {
    // With from 0.2, to 0.8 and a factor of 1.25, the clamp gives 1 and the alpha stops at 0.8.
    setAlpha(from + (to - from) * bs::math::clamp01(factor));
}

TweenAlphaCanvas& TweenAlphaCanvas::Begin(bs::GameObject& go, float duration, float alpha) {
    TweenAlphaCanvas& t = UITweener::begin<TweenAlphaCanvas>(go, duration);
    t.from = t.alpha();
    t.to = alpha;
    if (duration <= 0.f) {
        t.sample(1.f, true);
        t.setEnabled(false);
    }
    return t;
}
