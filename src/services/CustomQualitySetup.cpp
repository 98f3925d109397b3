/*
 * Applies one graphics preset chosen by the device's memory. start lets a single instance through
 * and waits for the project configuration; StartCustomQuality then copies and sorts the presets,
 * Calculate picks an index and SetLevel applies it. In debug builds onGui shows the memory and the
 * index.
 */
#include "services/CustomQualitySetup.h"

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/gui/GUI.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "sdk/support/QuorParseJsonConfig.h"
#include "sdk/support/QuorProjectInfo.h"

namespace CustomQualitySetup {

bool CustomQualitySetup::ccCustomMode = false;
bool CustomQualitySetup::customCodeEnable = false;
bool CustomQualitySetup::used = false;

void CustomQualitySetup::ResetStatics() {
    ccCustomMode = false;
    customCodeEnable = false;
    used = false;
}

void CustomQualitySetup::fields(bs::FieldVisitor& v) {
    v.field("CustomMode", CustomMode);
}

void CustomQualitySetup::start() {
    using QuorConfigsParser::QuorParseJsonConfig;
    // With customCodeEnable set, the value pushed into ccCustomMode replaces the one from content.
    if (customCodeEnable) CustomMode = ccCustomMode;
    if (used) {
        bs::destroy(gameObject());
        return;
    }
    // The object must outlive scene changes, because the configuration may arrive after one.
    bs::Engine::current().dontDestroyOnLoad(gameObject());
    used = true;
    // Makes the configuration parser only when there is none yet, so this component also works in
    // a scene without one.
    if (!QuorParseJsonConfig::instance)
        bs::Engine::current()
            .createGameObject(QuorParseJsonConfig::kObjectName)
            .addComponent<QuorParseJsonConfig>();
    // The callback may run after this object has gone, so it checks a reference instead of using a
    // bare pointer.
    const bs::Ref<CustomQualitySetup> self(this);
    QuorParseJsonConfig::isParseEnd([self] {
        if (self) self->StartCustomQuality();
    });
}

void CustomQualitySetup::StartCustomQuality() {
    const QuorConfigsParser::QuorProjectInfo info;
    // Without presets in the configuration, the engine's current quality stays as it is.
    if (info.customQualitySettings.empty()) return;
    customQualitySettings.clear();
    for (const auto& s : info.customQualitySettings)
        customQualitySettings.push_back({s.ram, s.qualityLevel, s.masterTextureLimit});
    // Calculate takes the first preset above the device's memory, so the list must rise by ram.
    // The stable sort keeps the configuration's order for equal values, and the earlier one wins.
    std::stable_sort(
        customQualitySettings.begin(), customQualitySettings.end(),
        [](const CustomQualitySetting& a, const CustomQualitySetting& b) { return a.ram < b.ram; });
    SetLevel(Calculate());
}

int CustomQualitySetup::Calculate() {
    const int memory = bs::Application::systemMemorySizeMb();
    testInfo = "RAM: " + std::to_string(memory);
    // The comparison is strict: with thresholds 2048, 4096 and 8192, a memory of 4096 gives index
    // 2. A memory of 9000 gives 3, one past the end, which SetLevel brings back to 2.
    const auto first = std::find_if(customQualitySettings.begin(), customQualitySettings.end(),
                                    [memory](const CustomQualitySetting& s) { return s.ram > memory; });
    const int index = static_cast<int>(first - customQualitySettings.begin());
    testInfo += " Level " + std::to_string(index);
    return index;
}

void CustomQualitySetup::SetLevel(int index) {
    if (customQualitySettings.empty()) return;
    // Needs the check for an empty list above, or the upper bound would be -1. Devices above the
    // thresholds get the last preset.
    index = std::clamp(index, 0, static_cast<int>(customQualitySettings.size()) - 1);
    const CustomQualitySetting& s = customQualitySettings[static_cast<std::size_t>(index)];
    bs::QualitySettings::setQualityLevel(s.qualityLevel, true);
    if (!CustomMode) bs::QualitySettings::setMasterTextureLimit(s.overrideMasterTextureLevel);
}

void CustomQualitySetup::onGui() {
    if (!bs::Application::isDebugBuild()) return;
    const int shorter = std::min(bs::Screen::width(), bs::Screen::height());
    // A copy, so the changes below do not reach other users of the skin.
    bs::GuiStyle style = bs::GUI::skin().box;
    // Sized by the shorter side, so turning the screen keeps the text size: 1080 pixels give a
    // font of 43 and a box 72 high.
    style.fontSize = shorter / 25;
    style.alignment = bs::TextAnchor::UpperLeft;
    const bs::GuiRect rect(0.f, 0.f, static_cast<float>(bs::Screen::width() / 2),
                           static_cast<float>(shorter / 15));
    bs::GUI::box(rect, bs::GuiContent(testInfo), style);
}

}  // namespace CustomQualitySetup
