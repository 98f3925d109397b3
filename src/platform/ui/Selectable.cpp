/*
 * Works out which look a control has and which graphic shows it. The state is derived on each call
 * from the control's own flags and the pointer state held by UiModule, so stateColor and
 * stateSprite have no stored state to keep in step. drivingGraphic goes the other way, from a
 * graphic to the control that tints it or swaps its sprite.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace bs {
namespace {

const std::string kNoSprite;

}  // namespace

void Selectable::selectableFields(FieldVisitor& v) {
    v.field("interactable", interactable);
    v.field("transition", transition);
    v.field("targetGraphic", targetGraphic);
    v.field("normalColor", normalColor);
    v.field("highlightedColor", highlightedColor);
    v.field("pressedColor", pressedColor);
    v.field("disabledColor", disabledColor);
    v.field("colorMultiplier", colorMultiplier);
    v.field("highlightedSprite", highlightedSprite);
    v.field("pressedSprite", pressedSprite);
    v.field("disabledSprite", disabledSprite);
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

RectTransform* Selectable::rectTransform() const {
    return getComponent<RectTransform>();
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    // Without a running engine or a UI module there is no pointer to ask about, so an interactable
    // control looks Normal.
    const UiModule* m = Engine::exists() ? Engine::current().module<UiModule>() : nullptr;
    if (!m) return State::Normal;
    // A held control whose pointer has slid off shows Normal, and while a press is active no other
    // control is highlighted.
    if (m->pressedHandler() == this) return m->pressIsOverHandler() ? State::Pressed : State::Normal;
    if (m->hoveredHandler() == this && !m->pressActive()) return State::Highlighted;
    return State::Normal;
}

Color Selectable::stateColor() const {
    if (transition != Transition::ColorTint) return {1.f, 1.f, 1.f, 1.f};
    Color c = normalColor;
    switch (currentState()) {
        case State::Normal: break;
        case State::Highlighted: c = highlightedColor; break;
        case State::Pressed: c = pressedColor; break;
        case State::Disabled: c = disabledColor; break;
    }
    // std::clamp would let a NaN through, hence the finite test first. A multiplier of 2 turns
    // 0.78 into 1.56, which is then capped at 1.
    const float k = std::isfinite(colorMultiplier) ? std::clamp(colorMultiplier, 1.f, 5.f) : 1.f;
    return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), std::min(c.a * k, 1.f)};
}

const std::string& Selectable::stateSprite() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    if (transition != Transition::SpriteSwap) return kNoSprite;
    switch (currentState()) {
        case State::Highlighted: return highlightedSprite;
        case State::Pressed: return pressedSprite;
        case State::Disabled: return disabledSprite;
        case State::Normal: break;
    }
    return kNoSprite;
}

Selectable* Selectable::drivingGraphic(const Graphic& g) {
    // A control drives a graphic on its own object or, through targetGraphic, one below it.
    int depth = 0;
    // The search covers the graphic's own object, its parent and its grandparent; a control
    // further up is not found.
    for (const Transform* t = &g.transform(); t && depth < 3; t = t->parent(), ++depth)
        for (Selectable* s : t->gameObject().getComponents<Selectable>()) {
            if (!s->alive() || !s->isActiveAndEnabled()) continue;
            if (s->target() == &g) return s;
        }
    return nullptr;
}

}  // namespace bs
