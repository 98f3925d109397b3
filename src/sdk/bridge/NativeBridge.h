#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "sdk/bridge/INativeBridge.h"

namespace QuorEvents {

// The one way the SDK reaches the native plugin: every operation forwards to the bridge of the
// platform the game runs on. The bridge is made the first time it is needed and kept for the run.
class NativeBridge {
public:
    // The bridge every operation forwards to; made for bs::Application::platform() on first use.
    static INativeBridge& bridge();
    // Puts a specific bridge in (tests, tools); null goes back to choosing by platform on next use.
    // The previous bridge is handed back so a test can restore it.
    static std::unique_ptr<INativeBridge> install(std::unique_ptr<INativeBridge> bridge);
    // Android, the Linux, Windows and editor players: AndroidBridge (the desktop runs the Android
    // path over the in-process Java runtime); OSXPlayer: MacBridge; WSAPlayerX64: UWPBridge;
    // IPhonePlayer: iOSBridge; anything else: MockBridge.
    static std::unique_ptr<INativeBridge> createFor(bs::RuntimePlatform platform);

    static bool GetDebugMode();
    static void SetDebugMode(bool debugMode);

    static void NewSceneEvent();
    static void PauseSceneEvent();
    static void ResumeSceneEvent();
    static void ApplicationInactiveEvent();
    static void OrientationChangeEvent();
    static void AddAdListener(const std::string& gameObjectName, const std::string& bannerType);
    static void RemoveAdListener(const std::string& gameObjectName, const std::string& bannerType);
    static void EnableCross(const std::string& gameObjectName);
    static bool IsAdDisabled();
    static void DisableAd(const std::string& gameObjectName);
    static void EnableAd(const std::string& gameObjectName);
    static void SetBannerVisible(bool value);
    static bool SetInterstitialListener(const std::string& gameObjectName);
    static void RemoveInterstitialListener();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static bool setInterstitialDelay(int Delay);
    static int getCurrentInterstitialDelay();
    static int TimeAfterInterstitial();
    static void ShowRewardedVideo();
    static bool IsRewardedVideoReady();
    static bool IsCommercialReady();
    static int GetBannerWidth();
    static int GetBannerHeight();
    static void ShowPolicyContent();
    static void ShowRegisterPolicyContent();
    static std::string GetPrivacyUrl();
    static std::string GetEulaUrl();
    static std::string GetTosUrl();
    static std::string GetRegisterText();
    static bool IsPolicyReady();
    static void StartGDPR();
    static bool IsPolicyShown();
    static bool IsBasePolicyRequired();
    static bool IsRegisterPolicyRequired();
    static bool IsBasePolicyAccepted();
    static bool IsRegisterPolicyAccepted();
    static bool IsRegisterPolicyRevoked();
    static std::string GetPolicyError();
    static void CheckInternetAccess(const std::string& url);
    static void StartInternetChecking(const std::string& url, int timeInterval);
    static void StopInternetChecking();
    // The plugin's JSON array of network names as a list, in order; empty when the plugin has none.
    // Text that is not an array of strings gives an empty list and a warning; non-string elements are
    // skipped.
    static std::vector<std::string> GetSocialNetworks();
    static void Share(const std::string& networkName, const std::map<std::string, std::string>& parameters);

private:
    static std::unique_ptr<INativeBridge> nativeBridge;
};

}  // namespace QuorEvents
