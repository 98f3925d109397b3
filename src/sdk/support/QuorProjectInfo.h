#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/support/CustomQualitySetting.h"
#include "sdk/support/banPos.h"

namespace QuorConfigsParser {

// A snapshot of the project info, taken when the record is made, whatever the state. The lists are
// copies except autoInterstitialScenes, which is the holder's own list; the three ids are not copied.
struct QuorProjectInfo {
    std::vector<std::string> availableLanguages;
    std::vector<std::string> resolutions;
    std::string bannerMethod;
    banPos bannerPosition;
    std::string orientation;
    std::vector<CustomQualitySetting> customQualitySettings;
    bool disableAutoInterstitial = false;
    bool crossAd = false;
    bool advertisingAtTheStart = true;
    float startScreenOpacity = 0.95f;
    std::optional<std::string> enableQuorLoggerConsole;
    std::string customCodeDebug;
    std::vector<std::string> debugModeForPlugins;
    std::int32_t interstitialDelay = 60;
    std::shared_ptr<std::vector<std::string>> autoInterstitialScenes;
    bool eventConsole = false;
    bool _loaded = false;

    QuorProjectInfo();
};

}  // namespace QuorConfigsParser
