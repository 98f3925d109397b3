/*
 * Moves three ad slots from loading to ready and, for the interstitial and the rewarded video, on
 * to showing, driven by the seconds passed to advance(). A show call takes a ready slot and
 * creates the overlay; later steps run that overlay, and once it is closed its slot goes back to
 * loading. Both full-screen kinds share one overlay pointer, so only one such ad is up at a time.
 * State changes are reported through the listeners, and the ads switch is also kept in the
 * settings store.
 */
#include "DesktopAds.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace bs {
namespace {

constexpr const char* kAdsDisabledKey = "adsDisabled";

std::string adEvent(const char* kind, const char* event) {
    return nlohmann::json{{"bannerType", kind}, {"event", event}}.dump();
}

}  // namespace

// The slots point into script_, this object's own copy, so they stay valid when the caller's
// script is gone. script_ must stay declared before the slots, because their initialisers take
// addresses and delays from it.
DesktopAds::DesktopAds(const DesktopPluginScript& script, DesktopListeners& listeners, SettingsStore& store,
                       bool headless)
    : script_(script),
      listeners_(listeners),
      store_(store),
      headless_(headless),
      banner_{"banner", &script_.banner, SlotState::Loading, script_.banner.readyDelay},
      interstitial_{"interstitial", &script_.interstitial, SlotState::Loading, script_.interstitial.readyDelay},
      rewarded_{"rewardedVideo", &script_.rewardedVideo, SlotState::Loading, script_.rewardedVideo.readyDelay},
      minimumGap_(script_.interstitial.minimumGap),
      adsDisabled_(store_.getInt(kAdsDisabledKey, 0) != 0) {}

void DesktopAds::advance(double seconds) {
    // A bad step counts as zero instead of returning early, so an overlay that the host has closed
    // is still dealt with on this step.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // The gap clock stands still while an interstitial is up but keeps running during a rewarded
    // video.
    if (!(overlay_ && overlay_->kind() == DesktopAdKind::Interstitial)) sinceInterstitial_ += seconds;
    advanceSlot(banner_, seconds);
    advanceSlot(interstitial_, seconds);
    advanceSlot(rewarded_, seconds);
    // The overlay steps after the slots, so a slot it releases begins its reload delay on the next
    // step and loses none of it to this one.
    advanceOverlay(seconds);
}

void DesktopAds::advanceSlot(Slot& slot, double seconds) {
    if (slot.state != SlotState::Loading) return;
    slot.untilLoaded -= seconds;
    if (slot.untilLoaded > 0) return;
    if (slot.script->available) {
        slot.state = SlotState::Ready;
        announceReady(slot, nullptr);
        return;
    }
    // Time beyond the due moment is dropped: with 1 second left, a step of 10 makes a single
    // attempt and then waits the whole retry delay.
    slot.untilLoaded = slot.script->retryDelay;
    if (&slot == &interstitial_) listeners_.sendToInterstitialListener("onInterstitialFailed");
}

// A null onlyTo addresses all listeners of the kind; otherwise it names the one object that joined
// late, which gets the ad events but does not set off onInterstitialLoaded again.
void DesktopAds::announceReady(const Slot& slot, const std::string* onlyTo) {
    sendAdEvent(slot.kind, adEvent(slot.kind, "ready"), onlyTo);
    if (&slot != &interstitial_) return;
    if (script_.interstitial.commercial) sendAdEvent(slot.kind, adEvent(slot.kind, "commercialReady"), onlyTo);
    if (!onlyTo) listeners_.sendToInterstitialListener("onInterstitialLoaded");
}

void DesktopAds::sendAdEvent(const char* kind, const std::string& json, const std::string* onlyTo) {
    if (onlyTo) listeners_.send(*onlyTo, "onAdEvent", json);
    else listeners_.sendToKind(kind, "onAdEvent", json);
}

void DesktopAds::listenerAdded(const std::string& kind, const std::string& object) {
    for (const Slot* slot : {&banner_, &interstitial_, &rewarded_})
        if (kind == slot->kind && slot->state == SlotState::Ready) announceReady(*slot, &object);
}

bool DesktopAds::isInterstitialReady() const { return interstitial_.state == SlotState::Ready && !adsDisabled_; }

bool DesktopAds::isCommercialReady() const { return isInterstitialReady() && script_.interstitial.commercial; }

// The ads switch has no say here, nor in showRewardedVideo(): rewarded videos stay available while
// the other ads are off.
bool DesktopAds::isRewardedVideoReady() const { return rewarded_.state == SlotState::Ready; }

// The checks run in a fixed order and the first that fails gives the reason. It is logged only for
// a direct request; an automatic attempt from newScene() is turned down silently.
bool DesktopAds::tryShowInterstitial(bool automatic) {
    auto refuse = [&](const std::string& why) {
        if (!automatic) Log::info("Desktop plugin: no interstitial shown: " + why);
        return false;
    };
    if (overlay_) return refuse("an ad is on screen");
    if (adsDisabled_) return refuse("ads are switched off");
    if (interstitial_.state != SlotState::Ready) return refuse("none is loaded");
    // The clock starts at zero, so the gap also holds before the first interstitial: with a gap of
    // 30, a request 29.5 seconds after the start is refused.
    if (sinceInterstitial_ < minimumGap_) return refuse("the last one was less than " + std::to_string(minimumGap_) + " s ago");
    // Slot and overlay are set before the event goes out, so a listener that asks for another ad
    // while handling it finds one on screen.
    interstitial_.state = SlotState::Showing;
    overlay_ = std::make_shared<DesktopAdOverlay>(DesktopAdKind::Interstitial, script_.interstitial.countdown,
                                                  script_.interstitial.closableAfter, script_.overlay.title,
                                                  script_.overlay.text);
    sendAdEvent("interstitial", adEvent("interstitial", "imp"));
    return true;
}

void DesktopAds::showInterstitial() { tryShowInterstitial(false); }

void DesktopAds::showRewardedVideo() {
    if (overlay_) {
        Log::info("Desktop plugin: no rewarded video shown: an ad is on screen");
        return;
    }
    if (rewarded_.state != SlotState::Ready) {
        Log::info("Desktop plugin: no rewarded video shown: none is loaded");
        return;
    }
    rewarded_.state = SlotState::Showing;
    overlay_ = std::make_shared<DesktopAdOverlay>(DesktopAdKind::RewardedVideo, script_.rewardedVideo.countdown, 0.0,
                                                  script_.overlay.title, script_.overlay.text);
    sendAdEvent("rewardedVideo", adEvent("rewardedVideo", "imp"));
}

// The end of the countdown is handled first, then the automatic close, then the closing work, so a
// rewarded video that does all of this in one step reports success before closed. One closed early
// earns nothing, because a closed overlay no longer advances and cannot reach its end.
void DesktopAds::advanceOverlay(double seconds) {
    if (!overlay_) return;
    DesktopAdOverlay& o = *overlay_;
    const char* kind = desktopAdKindName(o.kind());
    if (o.advance(seconds)) {
        if (o.kind() == DesktopAdKind::RewardedVideo) {
            nlohmann::json success{{"bannerType", kind}, {"event", "success"},
                                   {"data", {{"reward", script_.rewardedVideo.reward}}}};
            sendAdEvent(kind, success.dump());
        }
        // Without a display there is no close button to press, so the ad closes as soon as its
        // countdown ends.
        if (headless_) o.close();
    }
    // A value of zero or less turns this off. With a countdown of 5 and an autoCloseAfter of 3,
    // the overlay closes once 8 seconds have elapsed.
    if (!o.isClosed() && script_.overlay.autoCloseAfter > 0 && o.secondsOver() >= script_.overlay.autoCloseAfter)
        o.close();
    if (!o.isClosed()) return;
    sendAdEvent(kind, adEvent(kind, "closed"));
    Slot& slot = o.kind() == DesktopAdKind::Interstitial ? interstitial_ : rewarded_;
    slot.state = SlotState::Loading;
    slot.untilLoaded = slot.script->reloadDelay;
    if (o.kind() == DesktopAdKind::Interstitial) sinceInterstitial_ = 0;
    // This comes last because o refers to the object that overlay_ owns, possibly alone.
    overlay_.reset();
}

bool DesktopAds::setInterstitialDelay(int seconds) {
    if (seconds < 0) return false;
    minimumGap_ = seconds;
    return true;
}

int DesktopAds::timeAfterInterstitial() const {
    constexpr double top = std::numeric_limits<int>::max();
    // The cap comes before the cast because converting a double beyond the int range is undefined.
    // A time of 12.9 gives 12.
    return static_cast<int>(std::min(std::floor(sinceInterstitial_), top));
}

void DesktopAds::newScene() {
    ++life_.newScene;
    if (script_.interstitial.showOnNewScene) tryShowInterstitial(true);
}

void DesktopAds::pauseScene() {
    ++life_.pauseScene;
    scenePaused_ = true;
}

void DesktopAds::resumeScene() {
    ++life_.resumeScene;
    scenePaused_ = false;
}

void DesktopAds::applicationInactive() { ++life_.applicationInactive; }

bool DesktopAds::bannerShown() const { return bannerVisible_ && banner_.state == SlotState::Ready && !adsDisabled_; }

// Visibility plays no part in the size: a loaded banner that is hidden still reports its width,
// and bannerHeight() follows the same rule.
int DesktopAds::bannerWidth() const {
    return banner_.state == SlotState::Ready && !adsDisabled_ ? script_.banner.width : 0;
}

int DesktopAds::bannerHeight() const {
    return banner_.state == SlotState::Ready && !adsDisabled_ ? script_.banner.height : 0;
}

// The script decides the outcome. Flag and store change before the answer is sent, so a handler
// that asks isAdDisabled() sees the new state. A result other than success changes neither but is
// still sent, in its original spelling.
void DesktopAds::switchAds(const std::string& object, const std::string& handler, bool disable) {
    const std::string& result = script_.ads.switchResult;
    std::string lower = result;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The same test the game applies to the answer, so both sides agree on what happened.
    if (lower == "success") {
        adsDisabled_ = disable;
        store_.setInt(kAdsDisabledKey, disable ? 1 : 0);
    }
    if (object.empty() || handler.empty()) {
        Log::warning("Desktop plugin: ads switch has no object or handler to answer");
        return;
    }
    listeners_.send(object, handler, result);
}

void DesktopAds::disableAd(const std::string& object, const std::string& handler) { switchAds(object, handler, true); }

void DesktopAds::enableAd(const std::string& object, const std::string& handler) { switchAds(object, handler, false); }

void DesktopAds::enableCross(const std::string& object, const std::string& handler) {
    if (object.empty() || handler.empty()) {
        Log::warning("Desktop plugin: enableCross has no object or handler to answer");
        return;
    }
    // Each object has one entry: asking again replaces its handler, so a click is not reported to
    // it twice.
    for (auto& target : crossTargets_)
        if (target.first == object) {
            target.second = handler;
            return;
        }
    crossTargets_.emplace_back(object, handler);
}

bool DesktopAds::clickCross() {
    for (const auto& [object, handler] : crossTargets_) listeners_.send(object, handler, {});
    return !crossTargets_.empty();
}

}  // namespace bs
