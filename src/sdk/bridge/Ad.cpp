/*
 * Static front for ads, with no object to create. Requests pass down to NativeBridge, while
 * answers come in through the On... raisers and go out as events. Most raisers only forward; the
 * cross click and the end of a switch-off also work on shared flags, which link calls made at
 * different times. EnableCross() sets the lock mode that OnCrossClicked() obeys, and
 * Banner::DisableAd() opens the in-progress state that OnFinishDisableAd() ends.
 */
#include "sdk/bridge/Ad.h"

#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/QuorEvents.h"

namespace QuorEvents {

Ad::UnknownEventHandler Ad::Unknown;
Ad::CrossClickedEventHandler Ad::CrossClicked;
Ad::FinishDisableAdEventHandler Ad::FinishDisableAd;
Ad::FinishEnableAdEventHandler Ad::FinishEnableAd;

bool Ad::enableCrossRequired = false;
bool Ad::crossLockRequired = false;
bool Ad::crossIsLocked = false;
bool Ad::disablingAdsIsInProgress = false;

bs::Event<> Ad::Interstitial::Ready;
bs::Event<> Ad::Interstitial::CommercialReady;
bs::Event<> Ad::Interstitial::Impression;
bs::Event<> Ad::Interstitial::Closed;
bs::Event<> Ad::Interstitial::Unknown;

bs::Event<> Ad::RewardedVideo::Ready;
bs::Event<> Ad::RewardedVideo::Impression;
bs::Event<int> Ad::RewardedVideo::Success;
bs::Event<> Ad::RewardedVideo::Closed;
bs::Event<> Ad::RewardedVideo::Unknown;

void Ad::EnableCross(bool lockRequired) {
    // The lock mode is stored even when enabling has to wait for the object name, so it already
    // holds when the postponed request is carried out.
    crossLockRequired = lockRequired;
    const std::string& name = QuorEvents::currentObjectName;
    if (!name.empty()) {
        NativeBridge::EnableCross(name);
    } else {
        enableCrossRequired = true;
    }
}

void Ad::UnlockCross() {
    crossIsLocked = false;
}

void Ad::OnCrossClicked() {
    // With the lock required, the first click sets crossIsLocked and goes through, and later ones
    // are dropped until UnlockCross() or reset(). Without it, each click is passed on.
    if (crossLockRequired) {
        if (crossIsLocked) return;
        crossIsLocked = true;
    }
    // The core may not exist yet; the click is still raised, just without the debug line.
    const QuorEvents* core = QuorEvents::Instance.get();
    if (core != nullptr && core->DebugMode) QuorEvents::quorLogger.Log("Cross clicked event handled");
    CrossClicked.raise();
}

void Ad::OnFinishDisableAd(bool success) {
    // Releases the click lock whether or not the switch-off succeeded, and before subscribers run.
    UnlockCross();
    // A subscriber that throws must not leave the switch-off pending for the rest of the run, which
    // would silence automatic interstitials for good.
    struct ClearInProgress {
        // The destructor runs after raise() returns or throws, so subscribers still see the
        // switch-off as in progress while they are being called.
        ~ClearInProgress() { disablingAdsIsInProgress = false; }
    } clear;
    FinishDisableAd.raise(success);
}

void Ad::OnFinishEnableAd(bool success) {
    FinishEnableAd.raise(success);
}

void Ad::OnAdUnknownEvent() {
    Unknown.raise();
}

void Ad::reset() {
    enableCrossRequired = false;
    crossLockRequired = false;
    crossIsLocked = false;
    disablingAdsIsInProgress = false;
    // Only events without an argument fit this pointer list; those carrying a bool or an int are
    // other types and are reset one by one below. A new event has to be added in one of the two
    // places, or its subscribers outlive a reset.
    for (bs::Event<>* e :
         {&Unknown, &CrossClicked, &Interstitial::Ready, &Interstitial::CommercialReady,
          &Interstitial::Impression, &Interstitial::Closed, &Interstitial::Unknown, &RewardedVideo::Ready,
          &RewardedVideo::Impression, &RewardedVideo::Closed, &RewardedVideo::Unknown}) {
        e->reset();
    }
    FinishDisableAd.reset();
    FinishEnableAd.reset();
    RewardedVideo::Success.reset();
}

void Ad::Banner::DisableAd() {
    // Set before the native call, so an answer that arrives during the call clears the flag
    // instead of being overwritten by it.
    disablingAdsIsInProgress = true;
    NativeBridge::DisableAd(QuorEvents::currentObjectName);
}

void Ad::Banner::EnableAd() {
    NativeBridge::EnableAd(QuorEvents::currentObjectName);
}

bool Ad::Banner::IsAdDisabled() {
    return NativeBridge::IsAdDisabled();
}

void Ad::Banner::SetBannerVisible(bool value) {
    NativeBridge::SetBannerVisible(value);
}

int Ad::Banner::GetBannerWidth() {
    int width = NativeBridge::GetBannerWidth();
    return width != 0 ? width : NativeBridge::GetBannerHeight();
}

int Ad::Banner::GetBannerHeight() {
    int height = NativeBridge::GetBannerHeight();
    return height != 0 ? height : NativeBridge::GetBannerHeight();
}

void Ad::Interstitial::Show() {
    NativeBridge::ShowInterstitial();
}
bool Ad::Interstitial::IsReady() {
    return NativeBridge::IsInterstitialReady();
}
bool Ad::Interstitial::IsCommercialReady() {
    return NativeBridge::IsCommercialReady();
}
bool Ad::Interstitial::setInterstitialDelay(int seconds) {
    return NativeBridge::setInterstitialDelay(seconds);
}
int Ad::Interstitial::getCurrentInterstitialDelay() {
    return NativeBridge::getCurrentInterstitialDelay();
}
int Ad::Interstitial::TimeAfterInterstitial() {
    return NativeBridge::TimeAfterInterstitial();
}

void Ad::Interstitial::OnReadyEvent() {
    Ready.raise();
}
void Ad::Interstitial::OnCommercialReady() {
    CommercialReady.raise();
}
void Ad::Interstitial::OnImpressionEvent() {
    Impression.raise();
}
void Ad::Interstitial::OnClosedEvent() {
    Closed.raise();
}
void Ad::Interstitial::OnUnknownEvent() {
    Unknown.raise();
}

void Ad::RewardedVideo::Show() {
    NativeBridge::ShowRewardedVideo();
}
bool Ad::RewardedVideo::IsReady() {
    return NativeBridge::IsRewardedVideoReady();
}

void Ad::RewardedVideo::OnReadyEvent() {
    Ready.raise();
}
void Ad::RewardedVideo::OnImpressionEvent() {
    Impression.raise();
}
void Ad::RewardedVideo::OnSuccessEvent(int reward) {
    // Passes the plugin's reward on unchanged; what it is worth is up to the subscriber.
    Success.raise(reward);
}
void Ad::RewardedVideo::OnClosedEvent() {
    // Says only that the video closed, not that it paid: a subscriber that needs both must
    // remember Success itself, as WinPanel does.
    Closed.raise();
}
void Ad::RewardedVideo::OnUnknownEvent() {
    Unknown.raise();
}

}  // namespace QuorEvents
