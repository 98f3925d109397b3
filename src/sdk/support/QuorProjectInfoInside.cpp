/*
 * Defines the process-wide project info values and their defaults, and lets Reset restore them.
 */
#include "sdk/support/QuorProjectInfoInside.h"

namespace QuorConfigsParser {

std::vector<std::string> QuorProjectInfoInside::availableLanguages;
std::vector<std::string> QuorProjectInfoInside::resolutions;
std::string QuorProjectInfoInside::bannerMethod;
banPos QuorProjectInfoInside::bannerPosition;
std::string QuorProjectInfoInside::orientation;
std::vector<CustomQualitySetting> QuorProjectInfoInside::customQualitySettings;
// The defaults from here on are written out again in Reset and, for the fields it has, in
// QuorProjectInfo; change them together.
bool QuorProjectInfoInside::disableAutoInterstitial = false;
bool QuorProjectInfoInside::crossAd = false;
bool QuorProjectInfoInside::advertisingAtTheStart = true;
float QuorProjectInfoInside::startScreenOpacity = 0.95f;
std::optional<std::string> QuorProjectInfoInside::enableQuorLoggerConsole;
std::string QuorProjectInfoInside::customCodeDebug;
std::vector<std::string> QuorProjectInfoInside::debugModeForPlugins;
std::int32_t QuorProjectInfoInside::interstitialDelay = 60;
std::shared_ptr<std::vector<std::string>> QuorProjectInfoInside::autoInterstitialScenes;
bool QuorProjectInfoInside::eventConsole = false;
std::int32_t QuorProjectInfoInside::app_id = 0;
std::int32_t QuorProjectInfoInside::balancer_app_id = 0;
std::int32_t QuorProjectInfoInside::offers_app_id = 0;
bool QuorProjectInfoInside::_loaded = false;

// Each static field is restored by hand, so a new one must be added here or its value survives
// into the next reading.
void QuorProjectInfoInside::Reset() {
    availableLanguages.clear();
    resolutions.clear();
    bannerMethod.clear();
    bannerPosition = banPos();
    orientation.clear();
    customQualitySettings.clear();
    disableAutoInterstitial = false;
    crossAd = false;
    advertisingAtTheStart = true;
    startScreenOpacity = 0.95f;
    // Must become absent, not an empty string: any present text, even an empty one, means enabled.
    enableQuorLoggerConsole.reset();
    customCodeDebug.clear();
    debugModeForPlugins.clear();
    interstitialDelay = 60;
    // Drops the pointer instead of clearing the list, because snapshots may share the list and
    // must keep their scenes.
    autoInterstitialScenes.reset();
    eventConsole = false;
    app_id = 0;
    balancer_app_id = 0;
    offers_app_id = 0;
    _loaded = false;
}

}  // namespace QuorConfigsParser
