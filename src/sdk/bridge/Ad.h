#pragma once

#include "platform/core/Event.h"

namespace QuorEvents {

// The advertising facade: the banner, interstitials, rewarded videos, cross-promotion clicks and
// switching ads off and on in the plugin. Requests go through NativeBridge; the SDK core turns the
// plugin's answers into calls of the raisers (On...), which raise the events game code joins.
class Ad {
public:
    using UnknownEventHandler = bs::Event<>;
    using CrossClickedEventHandler = bs::Event<>;
    using FinishDisableAdEventHandler = bs::Event<bool>;
    using FinishEnableAdEventHandler = bs::Event<bool>;

    // The plugin reported an ad event of a kind the SDK does not dispatch.
    static UnknownEventHandler Unknown;
    static CrossClickedEventHandler CrossClicked;
    static FinishDisableAdEventHandler FinishDisableAd;
    static FinishEnableAdEventHandler FinishEnableAd;

    // Cross-promotion was asked for before the SDK core had its object name; plugin loading enables it.
    static bool enableCrossRequired;
    // Only the first cross click is passed on until the lock is released.
    static bool crossLockRequired;
    static bool crossIsLocked;
    // A switch-off waits for the plugin's answer; scene changes request no automatic interstitial.
    static bool disablingAdsIsInProgress;

    static void EnableCross(bool lockRequired = false);
    static void UnlockCross();

    static void OnCrossClicked();
    static void OnFinishDisableAd(bool success);
    static void OnFinishEnableAd(bool success);
    static void OnAdUnknownEvent();

    // Back to the state at start: flags clear, no subscribers. For tests and restarts.
    static void reset();

    class Banner {
    public:
        static void DisableAd();
        static void EnableAd();
        static bool IsAdDisabled();
        // Shows (true) or hides (false) the banner.
        static void SetBannerVisible(bool value);
        // The plugin's width; its height when the width is 0.
        static int GetBannerWidth();
        // The plugin's height, asked a second time when the first answer is 0.
        static int GetBannerHeight();
    };

    class Interstitial {
    public:
        static bs::Event<> Ready;
        static bs::Event<> CommercialReady;
        static bs::Event<> Impression;
        static bs::Event<> Closed;
        static bs::Event<> Unknown;

        // Whether one is shown is the plugin's decision (readiness and its own delay).
        static void Show();
        static bool IsReady();
        static bool IsCommercialReady();
        // The plugin's minimum time between interstitials; true when the plugin took it.
        static bool setInterstitialDelay(int seconds);
        static int getCurrentInterstitialDelay();
        static int TimeAfterInterstitial();

        static void OnReadyEvent();
        static void OnCommercialReady();
        static void OnImpressionEvent();
        static void OnClosedEvent();
        static void OnUnknownEvent();
    };

    class RewardedVideo {
    public:
        static bs::Event<> Ready;
        static bs::Event<> Impression;
        static bs::Event<int> Success;
        static bs::Event<> Closed;
        static bs::Event<> Unknown;

        static void Show();
        static bool IsReady();

        static void OnReadyEvent();
        static void OnImpressionEvent();
        static void OnSuccessEvent(int reward);
        static void OnClosedEvent();
        static void OnUnknownEvent();
    };
};

}  // namespace QuorEvents
