/*
 * Keeps the two colours of each pooled health bar in line with the chosen palette, where 1 selects
 * the safe pair and other values the bar's own colours. A settings event with a new palette and a
 * change in the pool's size both lead to apply, which goes through the whole pool again.
 */
#include "screens/HealthBarPalette.h"

#include "battle/InterfaceCharacter.h"
#include "battle/PoolInterfaceCharacter.h"
#include "platform/core/Fields.h"
#include "screens/ExtraSettings.h"

void HealthBarPalette::fields(bs::FieldVisitor& v) {
    v.field("safePlayer", safePlayer);
    v.field("safeBot", safeBot);
}

void HealthBarPalette::onEnable() {
    ExtraSettings::changed.subscribe(this, &HealthBarPalette::onChanged);
    palette_ = ExtraSettings::palette();
    apply();
}

void HealthBarPalette::onDisable() {
    ExtraSettings::changed.unsubscribe(this, &HealthBarPalette::onChanged);
}

void HealthBarPalette::onChanged() {
    const int p = ExtraSettings::palette();
    // The same event also serves the key bindings, so a call need not mean a new palette.
    if (p == palette_) return;
    palette_ = p;
    apply();
}

// Colours are stored at the first sight of a bar, so apply must call this before it overwrites
// them. The returned reference holds only until the next push_back.
HealthBarPalette::Standard& HealthBarPalette::standardOf(InterfaceCharacter& bar) {
    for (Standard& s : standards_)
        if (s.bar.get() == &bar) return s;
    standards_.push_back({bs::Ref<InterfaceCharacter>(&bar), bar.colorPlayer, bar.colorBot});
    return standards_.back();
}

void HealthBarPalette::update() {
    // The pool grows while the battle runs; a new bar gets the palette before it is shown.
    const PoolInterfaceCharacter* pool = PoolInterfaceCharacter::Instance.get();
    if (pool && pool->interfacesCharacter.size() != seen_) apply();
}

void HealthBarPalette::apply() {
    PoolInterfaceCharacter* pool = PoolInterfaceCharacter::Instance.get();
    if (!pool) return;
    seen_ = pool->interfacesCharacter.size();
    for (const bs::Ref<InterfaceCharacter>& ref : pool->interfacesCharacter) {
        InterfaceCharacter* bar = ref.get();
        if (!bar) continue;
        const Standard& standard = standardOf(*bar);
        bar->colorPlayer = palette_ == 1 ? safePlayer : standard.player;
        bar->colorBot = palette_ == 1 ? safeBot : standard.bot;
        // Free bars, and those without a target, just hold the new colours.
        if (!bar->IsFree && bar->transformTarget)
            bar->ApplyTypeSlider(TypeObject::GetType(*bar->transformTarget));
    }
}
