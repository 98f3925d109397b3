/*
 * Steps the stored interface scale down or up and shows the result. The control keeps no copy of
 * the scale: each press reads the setting, writes it back one step away, then refreshes the label
 * from the setting.
 */
#include "screens/UiScaleControl.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/Text.h"
#include "screens/ClickSound.h"
#include "screens/ExtraSettings.h"

void UiScaleControl::fields(bs::FieldVisitor& v) {
    v.field("valueText", valueText);
}

void UiScaleControl::onEnable() {
    show();
}

bool UiScaleControl::receiveMessage(std::string_view method, const std::string&) {
    if (method == "Smaller") Smaller();
    else if (method == "Larger") Larger();
    else return false;
    return true;
}

void UiScaleControl::Smaller() {
    playClickSound();
    ExtraSettings::setUiScale(ExtraSettings::uiScale() - ExtraSettings::kUiScaleStep);
    show();
}

void UiScaleControl::Larger() {
    playClickSound();
    ExtraSettings::setUiScale(ExtraSettings::uiScale() + ExtraSettings::kUiScaleStep);
    show();
}

void UiScaleControl::show() {
    if (valueText)
        valueText->text = std::to_string(static_cast<int>(std::lround(ExtraSettings::uiScale() * 100.f))) + "%";
}
