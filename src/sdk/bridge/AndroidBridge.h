#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/java/JavaRuntime.h"
#include "sdk/bridge/INativeBridge.h"

namespace QuorEvents {

// The plugin as the Java class com.kelvo.events.Event, reached through bs::JavaRuntime::current().
// The class is looked up by the first call that needs it and kept. Every Java failure (class or
// method missing, an exception thrown in Java, no runtime at all) is logged through the SDK core's
// logger and answered with the failure result; nothing reaches the caller.
class AndroidBridge : public INativeBridge {
public:
    static constexpr const char* PLUGIN_CLASS = "com.kelvo.events.Event";

    static constexpr const char* NEW_SCENE_EVENT = "newScene";
    static constexpr const char* RESUME_SCENE = "resumeScene";
    static constexpr const char* PAUSE_SCENE = "pauseScene";
    static constexpr const char* APPLICATION_INACTIVE = "applicationInactive";
    static constexpr const char* ADD_AD_LISTENER = "addAdListener";
    static constexpr const char* REMOVE_AD_LISTENER = "removeAdListener";
    static constexpr const char* ENABLE_CROSS = "enableCross";
    static constexpr const char* ON_CROSS_CLICKED = "onCrossClicked";
    static constexpr const char* SET_BANNER_VISIBLE = "setBannerVisible";
    static constexpr const char* DISABLE_AD = "disableAd";
    static constexpr const char* ENABLE_AD = "enableAd";
    static constexpr const char* IS_AD_DISABLED = "isAdDisabled";
    static constexpr const char* AD_DISABLED_MESSAGE_HANDLER = "AdDisabledMessageHandler";
    static constexpr const char* AD_ENABLED_MESSAGE_HANDLER = "AdEnabledMessageHandler";
    static constexpr const char* SET_INTERSTITIAL_LISTENER = "setInterstitialListener";
    static constexpr const char* REMOVE_INTERSTITIAL_LISTENER = "removeInterstitialListener";
    static constexpr const char* IS_INTERSTITIAL_READY = "isInterstitialReady";
    static constexpr const char* SET_INTERSTITIAL_DELAY = "setInterstitialDelay";
    static constexpr const char* GET_CURRENT_INTERSTITIAL_DELAY = "getCurrentInterstitialDelay";
    static constexpr const char* IS_COMMERCIAL_READY = "isCommercialInterstitialReady";
    static constexpr const char* SHOW_INTERSTITIAL = "showInterstitial";
    static constexpr const char* TIME_AFTER_INTERSTITIAL = "timeAfterInterstitial";
    static constexpr const char* GET_PRIVACY_URL = "getPrivacyUrl";
    static constexpr const char* GET_EULA_URL = "getEulaUrl";
    static constexpr const char* GET_TOS_URL = "getTosUrl";
    static constexpr const char* GET_REGISTER_TEXT = "getRegisterText";
    static constexpr const char* SHOW_POLICY_CONTENT = "showPolicyContent";
    static constexpr const char* SHOW_REGISTER_POLICY_CONTENT = "showRegisterPolicyContent";
    static constexpr const char* IS_POLICY_READY = "isPolicyReady";
    static constexpr const char* SHOW_REWARD_VIDEO = "showRewardedVideo";
    static constexpr const char* IS_REWARD_VIDEO_READY = "isRewardedVideoReady";
    static constexpr const char* GET_BANNER_WIDTH = "getBannerWidth";
    static constexpr const char* GET_BANNER_HEIGHT = "getBannerHeight";
    static constexpr const char* GET_SOCIAL_NET = "getSocialNetworks";
    static constexpr const char* CHECK_INTERNET_ACCESS = "checkInternetAccess";
    static constexpr const char* START_INTERNET_CHECKING = "startInternetChecking";
    static constexpr const char* STOP_INTERNET_CHECKING = "stopInternetChecking";
    static constexpr const char* SHARE = "share";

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

    // Whether the plugin class has been found and kept.
    bool hasPluginClass() const { return playerActivityContext != nullptr; }

private:
    // Calls a static method of the plugin class, looking the class up first when needed. Answers
    // nothing when the runtime, the class or the method is missing or Java throws; the failure is
    // logged (after onFailure's own line, when given).
    std::optional<bs::JavaValue> call(const char* method, bs::JavaType result,
                                      std::span<const bs::JavaValue> args, const char* onFailure = nullptr);
    bool callBool(const char* method, std::span<const bs::JavaValue> args = {});
    int callInt(const char* method, std::span<const bs::JavaValue> args = {});
    std::string callString(const char* method);
    void callVoid(const char* method, std::span<const bs::JavaValue> args = {});
    void debug(const std::string& line) const;

    bool debugMode = false;
    bs::JavaClassRef playerActivityContext;
    // The runtime that found the class: a handle is only good for the runtime it came from.
    bs::JavaRuntime* classRuntime = nullptr;
};

}  // namespace QuorEvents
