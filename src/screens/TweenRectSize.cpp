/*
 * Moves a rectangle's sizeDelta between two sizes and, on request, has a table above lay itself
 * out again after each step. The rectangle and the table are found on first use and kept.
 */
#include "screens/TweenRectSize.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UITable.h"

void TweenRectSize::fields(bs::FieldVisitor& v) {
    UITweener::fields(v);
    v.field("from", from);
    v.field("to", to);
    v.field("updateTable", updateTable);
}

bs::RectTransform* TweenRectSize::rect() {
    if (!mTrans) mTrans = bs::Ref<bs::RectTransform>(getComponent<bs::RectTransform>());
    return mTrans.get();
}

bs::Vec2 TweenRectSize::sizeDelta() {
    bs::RectTransform* r = rect();
    // Without a rectangle the size reads as zero and writes do nothing.
    return r ? r->sizeDelta : bs::Vec2(0.f);
}

void TweenRectSize::setSizeDelta(bs::Vec2 size) {
    if (bs::RectTransform* r = rect()) r->sizeDelta = size;
}

void TweenRectSize::onUpdate(float factor, bool) {
    // From 100 to 200 with a factor of 1.1 gives -10 + 220 = 210. The size is written before the
    // table is repositioned, so the layout sees the new value.
    setSizeDelta(from * (1.f - factor) + to * factor);
    if (!updateTable) return;
    if (!mTable) {
        // The search starts at the parent, so a table on this same object is not the one used.
        const bs::Transform* parent = transform().parent();
        mTable = bs::Ref<bs::UITable>(parent ? parent->gameObject().getComponentInParent<bs::UITable>() : nullptr);
    }
    if (mTable)
        mTable->reposition();
    else
        updateTable = false;
}

TweenRectSize& TweenRectSize::Begin(bs::GameObject& go, float duration, bs::Vec2 size) {
    TweenRectSize& t = UITweener::begin<TweenRectSize>(go, duration);
    t.from = t.sizeDelta();
    t.to = size;
    if (duration <= 0.f) {
        t.sample(1.f, true);
        t.setEnabled(false);
    }
    return t;
}
