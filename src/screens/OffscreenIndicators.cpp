/*
 * In each late update, gives enabled bots outside the view a badge near the screen's edge.
 * lateUpdate projects each bot, placeOnEdge decides whether and where a badge is needed, and
 * indicator hands out copies of the template, made on demand and kept for reuse. A badge belongs
 * to a slot in the list, not to a bot, so its position and pip are set again each time.
 */
#include "screens/OffscreenIndicators.h"

#include <cmath>
#include <vector>

#include "battle/BotHealth.h"
#include "battle/FindCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

void OffscreenIndicators::fields(bs::FieldVisitor& v) {
    v.field("indicatorTemplate", indicatorTemplate);
    v.field("margin", margin);
    v.field("pipDistance", pipDistance);
}

// position and direction are written only when the result is true; the caller must not read them
// otherwise.
bool OffscreenIndicators::placeOnEdge(bs::Vec3 viewport, bs::Vec2 screen, float inset, bs::Vec2& position,
                                      bs::Vec2& direction) {
    if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y) || !std::isfinite(viewport.z)) return false;
    if (screen.x <= 0.f || screen.y <= 0.f) return false;
    const bool inFront = viewport.z > 0.f;
    if (inFront && viewport.x >= 0.f && viewport.x <= 1.f && viewport.y >= 0.f && viewport.y <= 1.f)
        return false;
    bs::Vec2 d((viewport.x - 0.5f) * screen.x, (viewport.y - 0.5f) * screen.y);
    // A point behind the camera projects through the centre onto the opposite side.
    if (!inFront) d = -d;
    // A point behind the camera on its axis has no direction of its own, so negative y is chosen,
    // which also avoids a division by zero below.
    if (d.x == 0.f && d.y == 0.f) d = bs::Vec2(0.f, -1.f);
    // The minimum of 1 keeps the box from vanishing or turning inside out when inset reaches half
    // the screen.
    const bs::Vec2 half(std::max(screen.x * 0.5f - inset, 1.f), std::max(screen.y * 0.5f - inset, 1.f));
    // The smaller ratio is the side met first. On a 1000 × 500 screen with inset 50, a viewport
    // point (1.5, 1.0) in front gives d (1000, 250), half (450, 200) and reach min(0.45, 0.8), so
    // the position is (950, 362.5).
    const float reach = std::min(std::abs(d.x) > 0.f ? half.x / std::abs(d.x) : INFINITY,
                                 std::abs(d.y) > 0.f ? half.y / std::abs(d.y) : INFINITY);
    direction = d / std::sqrt(d.x * d.x + d.y * d.y);
    position = screen * 0.5f + d * reach;
    return true;
}

bs::GameObject* OffscreenIndicators::indicator(std::size_t index) {
    // Slots are filled in order up to index; without a template a missing slot gives null.
    while (indicators_.size() <= index) {
        if (!indicatorTemplate) return nullptr;
        bs::GameObject& copy = bs::instantiate(*indicatorTemplate, &transform());
        copy.setName("Indicator" + std::to_string(indicators_.size()));
        indicators_.emplace_back(&copy);
    }
    return indicators_[index].get();
}

std::vector<bs::GameObject*> OffscreenIndicators::shownIndicators() const {
    std::vector<bs::GameObject*> out;
    for (const bs::Ref<bs::GameObject>& r : indicators_)
        if (r && r->activeSelf()) out.push_back(r.get());
    return out;
}

void OffscreenIndicators::lateUpdate() {
    std::size_t used = 0;
    bs::Camera* camera = FindCamera::Find();
    const bs::RectTransform* own = getComponent<bs::RectTransform>();
    const bs::Vec2 screen(static_cast<float>(bs::Screen::width()), static_cast<float>(bs::Screen::height()));
    // The margin is in canvas units; the canvas's scale turns it into pixels.
    float pixelsPerUnit = 1.f;
    if (own) {
        const bs::UiRect r = own->rect();
        const bs::UiRect s = own->screenRect();
        // A width of 800 units shown across 1600 pixels gives 2, so a margin of 40 becomes 80
        // pixels. A width of 0 keeps the scale at 1.
        if (r.width > 0.f && s.width > 0.f) pixelsPerUnit = s.width / r.width;
    }
    if (camera) {
        // A copy: placing the badges must not disturb the walk should it enable or disable a bot.
        const std::vector<BotHealth*> bots = BotHealth::enabledBots();
        for (BotHealth* bot : bots) {
            bs::Vec2 position, direction;
            const bs::Vec3 vp = camera->worldToViewportPoint(bot->transform().position());
            if (!placeOnEdge(vp, screen, margin * pixelsPerUnit, position, direction)) continue;
            bs::GameObject* badge = indicator(used);
            // The same slot would be asked for again for the next bot, so the walk ends here.
            if (!badge) break;
            ++used;
            badge->setActive(true);
            if (bs::RectTransform* rt = badge->getComponent<bs::RectTransform>()) rt->setScreenPosition(position);
            if (!badge->transform().children().empty()) {
                bs::GameObject& pip = badge->transform().children().front()->gameObject();
                if (bs::RectTransform* rt = pip.getComponent<bs::RectTransform>())
                    rt->anchoredPosition = direction * pipDistance;
            }
        }
    }
    // Slots from used onwards may still be showing from an earlier frame. Without a camera used is
    // 0, and all of them are hidden.
    for (std::size_t i = used; i < indicators_.size(); ++i)
        if (indicators_[i] && indicators_[i]->activeSelf()) indicators_[i]->setActive(false);
}
