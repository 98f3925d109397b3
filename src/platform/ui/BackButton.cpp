/*
 * Turns a back action into a press on a control, chosen by its marker component and draw order or
 * by a component's type name. Both ways end in Ui::press, whose answer tells whether the press
 * took effect.
 */
#include "platform/ui/BackButton.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"

namespace bs {

bool BackButton::pressTopmost() {
    // An open drop-down list is the topmost thing on screen: it closes first.
    for (Dropdown* d : Engine::current().findObjectsOfType<Dropdown>())
        if (d->isExpanded()) {
            d->hide();
            return true;
        }
    std::vector<GameObject*> marked;
    for (BackButton* b : Engine::current().findObjectsOfType<BackButton>())
        if (b->isActiveAndEnabled()) marked.push_back(&b->gameObject());
    if (marked.empty()) return false;
    // Topmost first: the order in which the canvas draws their graphics, reversed.
    const std::vector<Graphic*> drawn = Ui::graphicsInDrawOrder();
    // The rank is the highest draw index of a graphic on the object or below it: if its label is
    // drawn at 5 and its image at 4, it ranks 5. An object without drawn graphics gets -1 and is
    // tried last.
    auto rank = [&](const GameObject* go) {
        for (std::size_t i = drawn.size(); i-- > 0;) {
            for (const Transform* t = &drawn[i]->transform(); t; t = t->parent())
                if (&t->gameObject() == go) return static_cast<long>(i);
        }
        return -1L;
    };
    std::stable_sort(marked.begin(), marked.end(), [&](const GameObject* a, const GameObject* b) { return rank(a) > rank(b); });
    // A refused press moves on to the next candidate.
    for (GameObject* go : marked)
        if (Ui::press(*go)) return true;
    return false;
}

bool BackButton::pressObjectWith(std::string_view componentType) {
    for (const auto& owned : Engine::current().allObjects()) {
        GameObject* go = owned.get();
        if (!go->alive() || !go->activeInHierarchy()) continue;
        // The first match decides: if its press fails, no later object is tried.
        for (const auto& c : go->components())
            if (c->alive() && c->isActiveAndEnabled() && c->typeName() == componentType) return Ui::press(*go);
    }
    return false;
}

}  // namespace bs
