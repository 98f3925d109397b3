#pragma once

#include <map>
#include <string>

namespace QuorEvents {

// What the SDK asks of the native platform plugin, one implementation per target platform. Queries
// answer the failure result (false, 0 or the empty text) when the plugin cannot be reached; no
// operation throws. Asynchronous answers come back as plugin messages to the object whose name is
// passed.
class INativeBridge {
public:
    virtual ~INativeBridge() = default;

    // Writes a debug line after every call while on.
    virtual bool DebugMode() const = 0;
    virtual void DebugMode(bool value) = 0;

    virtual void NewSceneEvent() = 0;
    virtual void PauseSceneEvent() = 0;
    virtual void ResumeSceneEvent() = 0;
    virtual void ApplicationInactiveEvent() = 0;
    virtual void OrientationChangeEvent() = 0;
    virtual void AddAdListener(const std::string& gameObjectName, const std::string& bannerType) = 0;
    virtual void RemoveAdListener(const std::string& gameObjectName, const std::string& bannerType) = 0;
    virtual void EnableCross(const std::string& gameObjectName) = 0;
    virtual bool IsAdDisabled() = 0;
    virtual void DisableAd(const std::string& gameObjectName) = 0;
    virtual void EnableAd(const std::string& gameObjectName) = 0;
    virtual void SetBannerVisible(bool value) = 0;
    virtual bool SetInterstitialListener(const std::string& gameObjectName) = 0;
    virtual void RemoveInterstitialListener() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool setInterstitialDelay(int Delay) = 0;
    virtual int getCurrentInterstitialDelay() = 0;
    virtual int TimeAfterInterstitial() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual bool IsCommercialReady() = 0;
    virtual int GetBannerWidth() = 0;
    virtual int GetBannerHeight() = 0;
    virtual void ShowPolicyContent() = 0;
    virtual void ShowRegisterPolicyContent() = 0;
    virtual std::string GetPrivacyUrl() = 0;
    virtual std::string GetEulaUrl() = 0;
    virtual std::string GetTosUrl() = 0;
    virtual std::string GetRegisterText() = 0;
    virtual bool IsPolicyReady() = 0;
    virtual void StartGDPR() = 0;
    virtual bool IsPolicyShown() = 0;
    virtual bool IsBasePolicyRequired() = 0;
    virtual bool IsRegisterPolicyRequired() = 0;
    virtual bool IsBasePolicyAccepted() = 0;
    virtual bool IsRegisterPolicyAccepted() = 0;
    virtual bool IsRegisterPolicyRevoked() = 0;
    virtual std::string GetPolicyError() = 0;
    virtual void CheckInternetAccess(const std::string& url) = 0;
    virtual void StartInternetChecking(const std::string& url, int timeInterval) = 0;
    virtual void StopInternetChecking() = 0;
    // The plugin's JSON array of network names, as text.
    virtual std::string GetSocialNetworks() = 0;
    virtual void Share(const std::string& networkName,
                       const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace QuorEvents
