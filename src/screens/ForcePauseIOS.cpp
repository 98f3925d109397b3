/*
 * Mutes the audio listener when an ad impression arrives and sets full volume when the ad closes.
 * Interstitials and rewarded videos feed the same two handlers, which are subscribed while the
 * component is enabled; awake claims the shared instance and onDestroy releases it.
 */
#include "screens/ForcePauseIOS.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Singleton.h"
#include "sdk/bridge/Ad.h"

using QuorEvents::Ad;

bs::Ref<ForcePauseIOS> ForcePauseIOS::Instance;

void ForcePauseIOS::awake() { bs::claimPersistentInstance(Instance, *this); }

void ForcePauseIOS::onEnable() {
    Ad::Interstitial::Impression.subscribe(this, &ForcePauseIOS::InterstitialImpression);
    Ad::RewardedVideo::Impression.subscribe(this, &ForcePauseIOS::InterstitialImpression);
    Ad::Interstitial::Closed.subscribe(this, &ForcePauseIOS::InterstitialClosed);
    Ad::RewardedVideo::Closed.subscribe(this, &ForcePauseIOS::InterstitialClosed);
}

// Mirrors onEnable pair by pair, since the ad events are static and would otherwise still hold the
// handlers of a disabled component.
void ForcePauseIOS::onDisable() {
    Ad::Interstitial::Impression.unsubscribe(this, &ForcePauseIOS::InterstitialImpression);
    Ad::RewardedVideo::Impression.unsubscribe(this, &ForcePauseIOS::InterstitialImpression);
    Ad::Interstitial::Closed.unsubscribe(this, &ForcePauseIOS::InterstitialClosed);
    Ad::RewardedVideo::Closed.unsubscribe(this, &ForcePauseIOS::InterstitialClosed);
}

void ForcePauseIOS::onDestroy() { bs::releaseInstance(Instance, *this); }

void ForcePauseIOS::InterstitialImpression() { bs::AudioListener::setVolume(0.f); }

void ForcePauseIOS::InterstitialClosed() { bs::AudioListener::setVolume(1.f); }
