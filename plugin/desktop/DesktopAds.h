#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DesktopAdOverlay.h"
#include "DesktopListeners.h"
#include "DesktopPluginScript.h"

namespace bs {

class SettingsStore;

// The ads of the substitute plugin: a banner, an interstitial and a rewarded video that load after the
// script's delays (or fail to, for "no ad available"), the full-screen overlay for the last two, the
// plugin's own minimum time between interstitials, the ads switch and cross-promotion clicks.
//
// Events go through onAdEvent as {"bannerType": kind, "event": ...} to the listeners of that kind;
// the interstitial listener also hears onInterstitialLoaded and onInterstitialFailed.
class DesktopAds {
public:
    struct LifeCounts {
        int newScene = 0;
        int pauseScene = 0;
        int resumeScene = 0;
        int applicationInactive = 0;
    };

    DesktopAds(const DesktopPluginScript& script, DesktopListeners& listeners, SettingsStore& store,
               bool headless);
    DesktopAds(const DesktopAds&) = delete;
    DesktopAds& operator=(const DesktopAds&) = delete;

    void advance(double seconds);
    // A new listener of a kind whose ad is already loaded hears "ready" at once.
    void listenerAdded(const std::string& kind, const std::string& object);

    bool isInterstitialReady() const;
    bool isCommercialReady() const;
    bool isRewardedVideoReady() const;
    void showInterstitial();
    void showRewardedVideo();
    bool setInterstitialDelay(int seconds);
    int currentInterstitialDelay() const { return minimumGap_; }
    int timeAfterInterstitial() const;

    void newScene();
    void pauseScene();
    void resumeScene();
    void applicationInactive();
    const LifeCounts& lifeCounts() const { return life_; }
    bool scenePaused() const { return scenePaused_; }

    void setBannerVisible(bool visible) { bannerVisible_ = visible; }
    bool bannerVisible() const { return bannerVisible_; }
    // Whether a banner is on screen: asked for, loaded and not switched off.
    bool bannerShown() const;
    int bannerWidth() const;
    int bannerHeight() const;

    bool isAdDisabled() const { return adsDisabled_; }
    void disableAd(const std::string& object, const std::string& handler);
    void enableAd(const std::string& object, const std::string& handler);

    void enableCross(const std::string& object, const std::string& handler);
    // The player clicked the cross-promotion; false when nobody asked to hear it.
    bool clickCross();

    // The ad on screen, or null. The host may keep the pointer; a finished overlay reads closed.
    std::shared_ptr<DesktopAdOverlay> overlay() const { return overlay_; }

private:
    enum class SlotState { Loading, Ready, Showing };
    struct Slot {
        const char* kind;
        const DesktopPluginScript::Ad* script;
        SlotState state = SlotState::Loading;
        double untilLoaded = 0;
    };

    void advanceSlot(Slot& slot, double seconds);
    void announceReady(const Slot& slot, const std::string* onlyTo);
    void sendAdEvent(const char* kind, const std::string& json, const std::string* onlyTo = nullptr);
    bool tryShowInterstitial(bool automatic);
    void advanceOverlay(double seconds);
    void switchAds(const std::string& object, const std::string& handler, bool disable);

    DesktopPluginScript script_;
    DesktopListeners& listeners_;
    SettingsStore& store_;
    bool headless_;
    Slot banner_;
    Slot interstitial_;
    Slot rewarded_;
    std::shared_ptr<DesktopAdOverlay> overlay_;
    int minimumGap_;
    double sinceInterstitial_ = 0;
    LifeCounts life_;
    bool scenePaused_ = false;
    bool bannerVisible_ = false;
    bool adsDisabled_ = false;
    std::vector<std::pair<std::string, std::string>> crossTargets_;
};

}  // namespace bs
