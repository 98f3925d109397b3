/*
 * Writes an interpolated local scale on each tween step and can have a table above lay itself out
 * again to follow the new size.
 */
#include "platform/ui/TweenScale.h"

#include "platform/ui/UITable.h"

namespace bs {

void TweenScale::fields(FieldVisitor& v) {
    UITweener::fields(v);
    v.field("from", from);
    v.field("to", to);
    v.field("updateTable", updateTable);
}

Vec3 TweenScale::value() const {
    return transform().localScale();
}
void TweenScale::setValue(const Vec3& v) {
    transform().setLocalScale(v);
}

void TweenScale::onUpdate(float factor, bool) {
    // Unclamped: from 1 to 2 at factor 1.1 gives -0.1 + 2.2 = 2.1.
    setValue(from * (1.f - factor) + to * factor);
    if (!updateTable) return;
    // Without a table the flag is cleared, which ends the search for later steps.
    if (UITable* table = getComponentInParent<UITable>())
        table->reposition();
    else
        updateTable = false;
}

TweenScale& TweenScale::begin(GameObject& go, float duration, const Vec3& scale) {
    TweenScale& t = UITweener::begin<TweenScale>(go, duration);
    t.from = t.value();
    t.to = scale;
    if (duration <= 0.f) {
        t.sample(1.f, true);
        t.setEnabled(false);
    }
    return t;
}

}  // namespace bs
