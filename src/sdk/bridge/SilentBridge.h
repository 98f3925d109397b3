/*
 * Implements the bridge interface with constant answers, so code written against INativeBridge
 * runs where there is no plugin behind it. The debug flag is the one piece of state; no other call
 * changes what a later query returns, so the calls can come in any order.
 */
#pragma once

#include <map>
#include <string>

#include "sdk/bridge/INativeBridge.h"

namespace QuorEvents {

// A bridge with no behaviour: calls are dropped, queries answer false, 0 or the empty text, and
// nothing is logged. The iOS, tvOS and test bridges of this build.
class SilentBridge : public INativeBridge {
public:
    // The two overloads share a name: without an argument it reads the flag, with one it writes
    // it. The flag is kept so that a caller reads back what it set, though nothing else in this
    // class depends on it.
    bool DebugMode() const override { return debugMode; }
    void DebugMode(bool value) override { debugMode = value; }

    void NewSceneEvent() override {}
    void PauseSceneEvent() override {}
    void ResumeSceneEvent() override {}
    void ApplicationInactiveEvent() override {}
    void OrientationChangeEvent() override {}
    void AddAdListener(const std::string&, const std::string&) override {}
    void RemoveAdListener(const std::string&, const std::string&) override {}
    void EnableCross(const std::string&) override {}
    // Stays false even after DisableAd, because that call stores nothing.
    bool IsAdDisabled() override { return false; }
    void DisableAd(const std::string&) override {}
    void EnableAd(const std::string&) override {}
    void SetBannerVisible(bool) override {}
    bool SetInterstitialListener(const std::string&) override { return false; }
    void RemoveInterstitialListener() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    // False tells the caller the delay was not taken: after setInterstitialDelay(60) the current
    // delay still reads 0.
    bool setInterstitialDelay(int) override { return false; }
    int getCurrentInterstitialDelay() override { return 0; }
    int TimeAfterInterstitial() override { return 0; }
    void ShowRewardedVideo() override {}
    // The readiness queries answer false for good, so a caller that waits for one before showing
    // an ad keeps waiting.
    bool IsRewardedVideoReady() override { return false; }
    bool IsCommercialReady() override { return false; }
    int GetBannerWidth() override { return 0; }
    int GetBannerHeight() override { return 0; }
    void ShowPolicyContent() override {}
    void ShowRegisterPolicyContent() override {}
    std::string GetPrivacyUrl() override { return {}; }
    std::string GetEulaUrl() override { return {}; }
    std::string GetTosUrl() override { return {}; }
    std::string GetRegisterText() override { return {}; }
    bool IsPolicyReady() override { return false; }
    void StartGDPR() override {}
    bool IsPolicyShown() override { return false; }
    bool IsBasePolicyRequired() override { return false; }
    // Required and accepted are both false here. Code that waits for acceptance must ask first
    // whether the policy is required, or it would wait without end.
    bool IsRegisterPolicyRequired() override { return false; }
    bool IsBasePolicyAccepted() override { return false; }
    bool IsRegisterPolicyAccepted() override { return false; }
    bool IsRegisterPolicyRevoked() override { return false; }
    std::string GetPolicyError() override { return {}; }
    void CheckInternetAccess(const std::string&) override {}
    void StartInternetChecking(const std::string&, int) override {}
    void StopInternetChecking() override {}
    // The bridge answers with a single text, not the vector that Sharing hands out; the empty text
    // stands for no networks.
    std::string GetSocialNetworks() override { return {}; }
    void Share(const std::string&, const std::map<std::string, std::string>&) override {}

private:
    bool debugMode = false;
};

}  // namespace QuorEvents
