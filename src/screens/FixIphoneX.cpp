/*
 * When the component awakes, adjusts its RectTransform once if the screen has one of three exact
 * pixel sizes. The content fields switch two independent corrections, which may both run:
 * compression first, then the sideways offset, each reading the rectangle's current offsets and
 * writing them back.
 */
#include "screens/FixIphoneX.h"

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

void FixIphoneX::fields(bs::FieldVisitor& v) {
    v.field("rectTransform", rectTransform);
    v.field("typeFix.compression.isActive", typeFix.compression.isActive);
    v.field("typeFix.compression.value", typeFix.compression.value);
    v.field("typeFix.offset.isActive", typeFix.offset.isActive);
    v.field("typeFix.offset.orientation", typeFix.offset.orientation);
    v.field("typeFix.offset.value", typeFix.offset.value);
}

// Width and height are compared in this order, so a landscape 2436 × 1125 screen gives false.
bool FixIphoneX::IsFixed() {
    const int w = bs::Screen::width(), h = bs::Screen::height();
    return (w == 1125 && h == 2436) || (w == 828 && h == 1792) || (w == 1242 && h == 2688);
}

void FixIphoneX::awake() {
    rectTransform = bs::Ref<bs::RectTransform>(getComponent<bs::RectTransform>());
    if (!IsFixed()) return;
    if (!rectTransform) {
        bs::Log::error("У объекта " + gameObject().name() + " нет RectTransform");
        return;
    }
    bs::RectTransform& rt = *rectTransform;
    if (typeFix.compression.isActive) {
        bs::Vec2 max = rt.offsetMax();
        max.y += typeFix.compression.value;
        rt.setOffsetMax(max);
    }
    if (typeFix.offset.isActive) {
        // Both side edges take the same signed shift, so the width stays the same: Left with 60
        // moves min.x and max.x by -60.
        const float shift = typeFix.offset.orientation == Orientation::Right ? typeFix.offset.value : -typeFix.offset.value;
        bs::Vec2 min = rt.offsetMin(), max = rt.offsetMax();
        min.x += shift;
        max.x += shift;
        rt.setOffsetMin(min);
        rt.setOffsetMax(max);
    }
}
