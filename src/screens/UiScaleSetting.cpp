#include "screens/UiScaleSetting.h"

#include "platform/ui/CanvasScaler.h"
#include "screens/ExtraSettings.h"

void UiScaleSetting::awake() {
    if (const bs::CanvasScaler* s = getComponent<bs::CanvasScaler>()) {
        referenceResolution_ = s->referenceResolution;
        scaleFactor_ = s->scaleFactor;
        captured_ = true;
    }
}

void UiScaleSetting::onEnable() {
    ExtraSettings::changed.subscribe(this, &UiScaleSetting::apply);
    apply();
}

void UiScaleSetting::onDisable() {
    ExtraSettings::changed.unsubscribe(this, &UiScaleSetting::apply);
}

void UiScaleSetting::apply() {
    bs::CanvasScaler* s = getComponent<bs::CanvasScaler>();
    if (!s || !captured_) return;
    const float k = ExtraSettings::uiScale();
    s->referenceResolution = referenceResolution_ / k;
    s->scaleFactor = scaleFactor_ * k;
}
