/*
 * Fills a project info record from the static values of QuorProjectInfoInside at the moment of
 * construction.
 */
#include "sdk/support/QuorProjectInfo.h"

#include "sdk/support/QuorProjectInfoInside.h"

namespace QuorConfigsParser {

// Copying autoInterstitialScenes copies only the shared pointer: edits to that list show in the
// snapshot, whereas a Reset of the holder drops its own pointer and leaves the snapshot's list
// alive. A new field needs an initialiser here, or it keeps its in-class default whatever the
// holder contains.
QuorProjectInfo::QuorProjectInfo()
    : availableLanguages(QuorProjectInfoInside::availableLanguages),
      resolutions(QuorProjectInfoInside::resolutions),
      bannerMethod(QuorProjectInfoInside::bannerMethod),
      bannerPosition(QuorProjectInfoInside::bannerPosition),
      orientation(QuorProjectInfoInside::orientation),
      customQualitySettings(QuorProjectInfoInside::customQualitySettings),
      disableAutoInterstitial(QuorProjectInfoInside::disableAutoInterstitial),
      crossAd(QuorProjectInfoInside::crossAd),
      advertisingAtTheStart(QuorProjectInfoInside::advertisingAtTheStart),
      startScreenOpacity(QuorProjectInfoInside::startScreenOpacity),
      enableQuorLoggerConsole(QuorProjectInfoInside::enableQuorLoggerConsole),
      customCodeDebug(QuorProjectInfoInside::customCodeDebug),
      debugModeForPlugins(QuorProjectInfoInside::debugModeForPlugins),
      interstitialDelay(QuorProjectInfoInside::interstitialDelay),
      autoInterstitialScenes(QuorProjectInfoInside::autoInterstitialScenes),
      eventConsole(QuorProjectInfoInside::eventConsole),
      _loaded(QuorProjectInfoInside::_loaded) {}

}  // namespace QuorConfigsParser
