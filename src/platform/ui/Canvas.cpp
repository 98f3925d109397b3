#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"

namespace bs {
namespace {

std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Serials only grow, and the engine keeps its objects (and each object its components) in the order they
// were made, so this is the order in which a walk over the world meets the canvases.
bool walkedBefore(const Canvas* a, const Canvas* b) {
    const auto ka = a->gameObject().serial(), kb = b->gameObject().serial();
    return ka != kb ? ka < kb : a->serial() < b->serial();
}

}  // namespace

void Canvas::onEnable() {
    auto& all = registry();
    all.insert(std::upper_bound(all.begin(), all.end(), this, walkedBefore), this);
}

void Canvas::onDisable() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return registry(); }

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
