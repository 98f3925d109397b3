/*
 * Mirrors a stored palette choice on a toggle while the component is enabled: palette 1 is on, 0
 * is off, and a stored value other than 1 also shows as off.
 */
#include "screens/PaletteToggle.h"

#include "platform/ui/Toggle.h"
#include "screens/ClickSound.h"
#include "screens/ExtraSettings.h"

void PaletteToggle::onEnable() {
    if (bs::Toggle* t = getComponent<bs::Toggle>()) {
        // Set silently and before subscribing, so opening the panel neither clicks nor writes the
        // setting back.
        t->setIsOnWithoutNotify(ExtraSettings::palette() == 1);
        t->onValueChanged.subscribe(this, &PaletteToggle::onToggled);
    }
}

void PaletteToggle::onDisable() {
    if (bs::Toggle* t = getComponent<bs::Toggle>()) t->onValueChanged.unsubscribe(this, &PaletteToggle::onToggled);
}

void PaletteToggle::onToggled(bool on) {
    playClickSound();
    ExtraSettings::setPalette(on ? 1 : 0);
}
