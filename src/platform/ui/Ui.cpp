/*
 * Lists the active graphics of the enabled canvases in draw order and answers hit tests by reading
 * that list backwards. press() combines the steps: it tests the middle of an object, walks up from
 * the graphic found to a handler and sends that handler down, up and click. Each hit test walks
 * the canvases afresh; only the visit count is kept between calls.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace bs {
namespace {

std::size_t gVisited = 0;

void collect(const GameObject& go, std::vector<Graphic*>& out) {
    // Counted before the active test, so an inactive object adds one and its children none.
    ++gVisited;
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->alive() && g->isActiveAndEnabled())
            out.push_back(g);
    for (const Transform* t : go.transform().children()) collect(t->gameObject(), out);
}

}  // namespace

std::vector<Graphic*> Ui::graphicsInDrawOrder() {
    const std::vector<Canvas*>& enabled = Canvas::enabledCanvases();
    gVisited = enabled.size();
    std::vector<Canvas*> roots;
    // Only root canvases start a walk; starting at a nested one too would list its graphics twice.
    for (Canvas* c : enabled)
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    for (const Canvas* c : roots) collect(c->gameObject(), out);
    return out;
}

std::size_t Ui::objectsVisitedByLastWalk() { return gVisited; }

std::vector<Graphic*> Ui::raycastAll(Vec2 p) {
    std::vector<Graphic*> all = graphicsInDrawOrder();
    std::vector<Graphic*> hits;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->catchesPointerAt(p)) hits.push_back(*it);
    return hits;
}

Graphic* Ui::raycast(Vec2 p) {
    std::vector<Graphic*> all = graphicsInDrawOrder();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->catchesPointerAt(p)) return *it;
    return nullptr;
}

PointerHandler* Ui::asHandler(Component* c) {
    return dynamic_cast<PointerHandler*>(c);
}

Component* Ui::pointerHandlerOf(const GameObject& go) {
    // An object whose handlers are all disabled doesn't stop the search; its parent is tried next.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->alive() && c->isActiveAndEnabled() && asHandler(c.get())) return c.get();
    return nullptr;
}

bool Ui::press(GameObject& go) {
    const RectTransform* rt = go.getComponent<RectTransform>();
    if (!rt || !go.activeInHierarchy()) return false;
    Component* own = pointerHandlerOf(go);
    if (!own) return false;
    const Vec2 p = rt->screenRect().center();
    const Graphic* hit = raycast(p);
    // The hit may be a child, such as a label, as long as its search ends at the same component.
    if (!hit || pointerHandlerOf(hit->gameObject()) != own) return false;
    PointerHandler* h = asHandler(own);
    const PointerEventData e{p, p, Vec2(0.f)};
    h->onPointerDown(e);
    // The down handler may have ended the component's life, so that is checked before each further
    // event.
    if (!own->alive()) return false;
    h->onPointerUp(e);
    if (!own->alive()) return false;
    return h->onPointerClick(e);
}

bool Ui::press(std::string_view nameOrPath) {
    GameObject* go = Engine::current().find(nameOrPath);
    if (!go) {
        Log::warning("Ui.press: no active object named " + std::string(nameOrPath));
        return false;
    }
    return press(*go);
}

}  // namespace bs
