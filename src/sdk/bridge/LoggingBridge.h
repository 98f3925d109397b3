/*
 * Implements INativeBridge for platforms where there is no plugin to call, so code above it can
 * run unchanged. Two things steer an instance: the style picked at construction, which a subclass
 * such as MacBridge passes in, and the debug flag, which can change at any time. Calls arrive
 * through NativeBridge, which holds the object by its interface and knows nothing of the style.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sdk/bridge/INativeBridge.h"

namespace QuorEvents {

// A bridge that makes no native call: while DebugMode is on each operation writes "Call <platform>. "
// and the operation with its arguments through the SDK core's logger, and every query answers false,
// 0 or the empty text. The macOS and Windows Store bridges differ only in a few of those lines.
class LoggingBridge : public INativeBridge {
public:
    // Selects between the wordings of one shared class. A subclass hands its value to the
    // constructor, as MacBridge does with Style::MacOS.
    enum class Style { MacOS, UWP };

    explicit LoggingBridge(Style style);

    // Overload pair: NativeBridge::GetDebugMode() reads the flag through this one and
    // SetDebugMode() writes it through the next.
    bool DebugMode() const override { return debugMode; }
    void DebugMode(bool value) override { debugMode = value; }

    void NewSceneEvent() override;
    void PauseSceneEvent() override;
    void ResumeSceneEvent() override;
    void ApplicationInactiveEvent() override;
    void OrientationChangeEvent() override;
    void AddAdListener(const std::string& gameObjectName, const std::string& bannerType) override;
    void RemoveAdListener(const std::string& gameObjectName, const std::string& bannerType) override;
    void EnableCross(const std::string& gameObjectName) override;
    bool IsAdDisabled() override;
    void DisableAd(const std::string& gameObjectName) override;
    void EnableAd(const std::string& gameObjectName) override;
    void SetBannerVisible(bool value) override;
    bool SetInterstitialListener(const std::string& gameObjectName) override;
    void RemoveInterstitialListener() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool setInterstitialDelay(int Delay) override;
    int getCurrentInterstitialDelay() override;
    int TimeAfterInterstitial() override;
    void ShowRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    bool IsCommercialReady() override;
    int GetBannerWidth() override;
    int GetBannerHeight() override;
    void ShowPolicyContent() override;
    void ShowRegisterPolicyContent() override;
    std::string GetPrivacyUrl() override;
    std::string GetEulaUrl() override;
    std::string GetTosUrl() override;
    std::string GetRegisterText() override;
    bool IsPolicyReady() override;
    void StartGDPR() override;
    bool IsPolicyShown() override;
    bool IsBasePolicyRequired() override;
    bool IsRegisterPolicyRequired() override;
    bool IsBasePolicyAccepted() override;
    bool IsRegisterPolicyAccepted() override;
    bool IsRegisterPolicyRevoked() override;
    std::string GetPolicyError() override;
    void CheckInternetAccess(const std::string& url) override;
    void StartInternetChecking(const std::string& url, int timeInterval) override;
    void StopInternetChecking() override;
    std::string GetSocialNetworks() override;
    void Share(const std::string& networkName, const std::map<std::string, std::string>& parameters) override;

private:
    // Const, so writing a line can read the flag and prefix but cannot change them. The text is
    // only borrowed for the call.
    void debug(std::string_view text) const;
    bool boolQuery(std::string_view name);
    int intQuery(std::string_view name);
    std::string textQuery(std::string_view name);
    bool policyStateQuery(std::string_view name);

    Style style;
    // A plain pointer that owns nothing: the text it points to has to outlive the bridge, as a
    // string literal does.
    const char* prefix;
    // Starts off in each new instance, so a bridge made after install(nullptr) is quiet until the
    // mode is set again.
    bool debugMode = false;
};

}  // namespace QuorEvents
