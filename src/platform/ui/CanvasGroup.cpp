/*
 * Combines the settings of the groups on an object and its ancestors in one upward walk that the
 * three static queries share, so the same stop rule governs alpha, interaction and raycasts.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {
namespace {

template <class F>
void forEachGroup(const GameObject& go, F&& f) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().getComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            f(*g);
            // The stop acts only once the whole object is visited, so other groups beside this one
            // still count. A disabled group neither contributes nor stops the walk.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::fields(FieldVisitor& v) {
    v.field("alpha", alpha);
    v.field("interactable", interactable);
    v.field("blocksRaycasts", blocksRaycasts);
    v.field("ignoreParentGroups", ignoreParentGroups);
}

float CanvasGroup::groupAlpha(const GameObject& go) {
    float a = 1.f;
    // Alphas of 0.5 here and 0.5 on the parent give 0.25; without groups the result stays 1.
    forEachGroup(go, [&](const CanvasGroup& g) { a *= math::clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& go) {
    bool ok = true;
    forEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& go) {
    bool ok = true;
    forEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace bs
