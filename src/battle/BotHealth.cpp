/*
 * Fills a bot's health from its parameter asset on awake and keeps a process-wide sorted list of
 * enabled bots, which enabling and disabling update in place.
 */
#include "battle/BotHealth.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace {

std::vector<BotHealth*>& registry() {
    static std::vector<BotHealth*> bots;
    return bots;
}

// Serials only grow and the engine keeps its objects in the order they were made.
bool walkedBefore(const BotHealth* a, const BotHealth* b) {
    const auto ka = a->gameObject().serial(), kb = b->gameObject().serial();
    // Two components on one object tie on the object's serial, so their own serials decide.
    return ka != kb ? ka < kb : a->serial() < b->serial();
}

}  // namespace

void BotHealth::fields(bs::FieldVisitor& v) {
    BaseHealth::fields(v);
    v.field("parametrsBot", parametrsBot);
}

void BotHealth::awake() {
    Init();
}

void BotHealth::onEnable() {
    auto& all = registry();
    // With serials 3 and 9 listed, a bot with serial 5 goes between them, however late it is
    // enabled.
    all.insert(std::upper_bound(all.begin(), all.end(), this, walkedBefore), this);
}

void BotHealth::onDisable() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// This is the live list, so enabling or disabling a bot during a loop over it invalidates the
// iterators.
const std::vector<BotHealth*>& BotHealth::enabledBots() { return registry(); }

void BotHealth::Init() {
    InitBase();
    ApplyStartHealth();
}

void BotHealth::ApplyStartHealth() {
    CurrentHealth = parametrsBot->StartHealth;
    MaxHealth = parametrsBot->StartHealth;
}
