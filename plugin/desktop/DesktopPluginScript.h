#pragma once

#include <string>
#include <vector>

namespace bs {

// How the substitute plugin behaves: ready delays, what is available, the overlay countdowns, consent,
// connectivity and sharing answers. Every field has a default, so a missing or damaged script still
// gives a working plugin; load() reports each problem as a named error in the log.
struct DesktopPluginScript {
    struct Ad {
        bool available = true;    // false: every load fails ("no ad available")
        double readyDelay = 2.0;  // seconds from start until the first load finishes
        double reloadDelay = 5.0; // after one is shown, until the next is ready
        double retryDelay = 10.0; // after a failed load, until the next attempt
    };
    struct Banner : Ad {
        int width = 320;
        int height = 50;
    };
    struct Interstitial : Ad {
        bool commercial = true;     // the ready interstitial is a paid one (isCommercialInterstitialReady)
        double countdown = 5.0;     // seconds the overlay runs
        double closableAfter = 3.0; // seconds until its close button appears
        int minimumGap = 60;        // seconds between interstitials (setInterstitialDelay changes it)
        bool showOnNewScene = true; // newScene shows one when it is due
    };
    struct RewardedVideo : Ad {
        double countdown = 15.0;  // seconds to watch for the reward
        int reward = 1;
    };
    struct Overlay {
        std::string title = "Broadside";
        std::string text = "Sink the whole fleet! Upgrade your ship in the harbour and win every level.";
        // Seconds after the countdown ends until the overlay closes itself, so a window host that
        // never draws it cannot leave the game paused; 0 never closes it.
        double autoCloseAfter = 30.0;
    };
    struct Policy {
        bool available = true;        // false: not ready, and show requests answer "error"
        double readyDelay = 0.5;
        bool consentRequired = true;  // ask for the base policy on first start
        bool registerRequired = true; // then ask for the register policy
        std::string privacyUrl = "https://broadside.example.com/privacy";
        std::string eulaUrl = "https://broadside.example.com/eula";
        std::string tosUrl = "https://broadside.example.com/terms";
        std::string baseText =
            "Please read and accept the privacy policy, the licence agreement and the terms of service to play.";
        std::string registerText =
            "Allow Broadside to use your game data to personalise ads and improve the game.";
        // Headless runs answer the dialogs themselves: "accept" or "decline".
        std::string headlessBase = "accept";
        std::string headlessRegister = "accept";
        double headlessAnswerDelay = 1.0;
    };
    struct Internet {
        bool offline = false;      // answer "false" to every check without looking
        std::string probeUrl;      // probed when a check names no address; empty: reachability only
        double probeTimeout = 3.0; // seconds
    };
    struct Sharing {
        std::vector<std::string> networks = {"facebook", "twitter", "vk"};
        std::string result = "complete";  // "complete", "canceled" or "error"
    };
    struct Ads {
        std::string switchResult = "success";  // answer of disableAd and enableAd
    };

    Banner banner;
    Interstitial interstitial;
    RewardedVideo rewardedVideo;
    Overlay overlay;
    Policy policy;
    Internet internet;
    Sharing sharing;
    Ads ads;

    // Reads the file over the defaults. A missing, unreadable, oversized or malformed file logs one
    // error and leaves every default; a field of the wrong type or out of range logs an error naming it
    // and keeps that field's default.
    static DesktopPluginScript load(const std::string& path);
    static DesktopPluginScript parse(const std::string& text, const std::string& origin);

    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr double kMaxSeconds = 24.0 * 3600.0;
};

}  // namespace bs
