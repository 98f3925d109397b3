#include "platform/ui/Canvas.h"

#include "platform/core/Fields.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"

namespace bs {

void Canvas::fields(FieldVisitor& v) {
    v.field("sortingOrder", sortingOrder);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    return rootCanvasOf(gameObject());
}

Canvas* Canvas::rootCanvasOf(const GameObject& go) {
    Canvas* found = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

float Canvas::scaleFactor() const {
    const CanvasScaler* s = getComponent<CanvasScaler>();
    return s ? s->scaleFactorFor(
                   Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())))
             : 1.f;
}

Vec2 Canvas::size() const {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return screen / scaleFactor();
}

}  // namespace bs
