/*
 * Answers every bridge operation without a native plugin: each one writes a line and returns
 * false, 0 or empty text where a result is due. The style, fixed at construction, picks the line
 * prefix and some differences in wording between macOS and UWP. Lines go through debug() and
 * depend on debugMode, except for StartGDPR, which always logs. The small query helpers keep the
 * logged result and the returned one in step.
 */
#include "sdk/bridge/LoggingBridge.h"

#include "platform/core/Log.h"
#include "sdk/bridge/BridgeText.h"
#include "sdk/bridge/QuorEvents.h"

namespace QuorEvents {

// The prefix is chosen from the parameter s and not from the member style, so it does not depend
// on the order in which the members are initialised.
LoggingBridge::LoggingBridge(Style s) : style(s), prefix(s == Style::MacOS ? "Call macOS. " : "Call UWP. ") {}

// With the macOS style, "PauseSceneEvent" is logged as "Call macOS. PauseSceneEvent".
void LoggingBridge::debug(std::string_view text) const {
    if (!debugMode) return;
    std::string line = prefix;
    line += text;
    QuorEvents::quorLogger.Log(line);
}

// Logs the same false it returns, as in "IsAdDisabled: False".
bool LoggingBridge::boolQuery(std::string_view name) {
    debug(std::string(name) + ": " + std::string(BridgeText::boolText(false)));
    return false;
}

int LoggingBridge::intQuery(std::string_view name) {
    debug(std::string(name) + ": 0");
    return 0;
}

// macOS writes the name, a colon and the (empty) result; Windows Store the name alone.
std::string LoggingBridge::textQuery(std::string_view name) {
    debug(style == Style::MacOS ? std::string(name) + ": " : std::string(name));
    return {};
}

// The macOS style logs "IsPolicyShown: False", the other just "IsPolicyShown"; the answer is false
// in both.
bool LoggingBridge::policyStateQuery(std::string_view name) {
    if (style == Style::MacOS) return boolQuery(name);
    debug(name);
    return false;
}

void LoggingBridge::NewSceneEvent() {
    debug("NewSceneEvent");
}
void LoggingBridge::PauseSceneEvent() {
    debug("PauseSceneEvent");
}
void LoggingBridge::ResumeSceneEvent() {
    debug("ResumeSceneEvent");
}
void LoggingBridge::ApplicationInactiveEvent() {
    debug("ApplicationInactiveEvent");
}

void LoggingBridge::OrientationChangeEvent() {
    debug(std::string("OrientationChangeEvent. orientation: ") + BridgeText::orientationName());
}

void LoggingBridge::AddAdListener(const std::string& gameObjectName, const std::string& bannerType) {
    debug("AddAdListener. gameObjectName: " + gameObjectName + "; bannerType: " + bannerType);
}

void LoggingBridge::RemoveAdListener(const std::string& gameObjectName, const std::string& bannerType) {
    debug("RemoveAdListener. gameObjectName: " + gameObjectName + "; bannerType: " + bannerType);
}

void LoggingBridge::EnableCross(const std::string& gameObjectName) {
    debug("EnableCross. gameObjectName: " + gameObjectName);
}

bool LoggingBridge::IsAdDisabled() {
    return boolQuery("IsAdDisabled");
}

void LoggingBridge::DisableAd(const std::string& gameObjectName) {
    debug("DisableAd. gameObjectName: " + gameObjectName);
}
void LoggingBridge::EnableAd(const std::string& gameObjectName) {
    debug("EnableAd. gameObjectName: " + gameObjectName);
}

void LoggingBridge::SetBannerVisible(bool value) {
    debug(std::string("SetBannerVisible to ") + std::string(BridgeText::boolText(value)));
}

// Does not use boolQuery, because its line carries the object name in place of the result.
bool LoggingBridge::SetInterstitialListener(const std::string& gameObjectName) {
    debug("SetInterstitialListener. gameObjectName: " + gameObjectName);
    return false;
}

void LoggingBridge::RemoveInterstitialListener() {
    debug("RemoveInterstitialListener");
}
bool LoggingBridge::IsInterstitialReady() {
    return boolQuery("IsInterstitialReady");
}
void LoggingBridge::ShowInterstitial() {
    debug("ShowInterstitial");
}
// The delay is ignored and not logged; the False in the line is the answer.
bool LoggingBridge::setInterstitialDelay(int) {
    return boolQuery("setInterstitialDelay");
}
int LoggingBridge::getCurrentInterstitialDelay() {
    return intQuery("getCurrentInterstitialDelay");
}
int LoggingBridge::TimeAfterInterstitial() {
    return intQuery("TimeAfterInterstitial");
}
void LoggingBridge::ShowRewardedVideo() {
    debug("ShowRewardedVideo");
}

bool LoggingBridge::IsRewardedVideoReady() {
    // Only the label differs by style. The macOS line reads "Bridge IsRewardedVideoReady: False".
    return boolQuery(style == Style::MacOS ? "Bridge IsRewardedVideoReady" : "IsRewardedVideoReady");
}

bool LoggingBridge::IsCommercialReady() {
    return boolQuery(style == Style::MacOS ? "Bridge IsCommercialReady" : "IsCommercialReady");
}

// Bypasses intQuery so that the line is the bare name, without ": 0", as in AndroidBridge.
int LoggingBridge::GetBannerWidth() {
    debug("GetBannerWidth");
    return 0;
}

int LoggingBridge::GetBannerHeight() {
    debug("GetBannerHeight");
    return 0;
}

void LoggingBridge::ShowPolicyContent() {
    debug("ShowPolicyContent");
}
void LoggingBridge::ShowRegisterPolicyContent() {
    debug("ShowRegisterPolicyContent");
}

std::string LoggingBridge::GetPrivacyUrl() {
    // The two styles spell the ending differently, Url and URL, which matters when searching logs.
    return textQuery(style == Style::MacOS ? "GetPrivacyUrl" : "GetPrivacyURL");
}

std::string LoggingBridge::GetEulaUrl() {
    return textQuery("GetEulaUrl");
}
std::string LoggingBridge::GetTosUrl() {
    return textQuery("GetTosUrl");
}
std::string LoggingBridge::GetRegisterText() {
    return textQuery("GetRegisterText");
}
// Uses boolQuery directly, so unlike the policy state queries below it shows the value in both
// styles.
bool LoggingBridge::IsPolicyReady() {
    return boolQuery("IsPolicyReady");
}

void LoggingBridge::StartGDPR() {
    // Goes to the platform log and not through debug(), so it has to add the prefix itself.
    bs::Log::info(std::string(prefix) + "StartGDPR");
}

bool LoggingBridge::IsPolicyShown() {
    return policyStateQuery("IsPolicyShown");
}
bool LoggingBridge::IsBasePolicyRequired() {
    return policyStateQuery("IsBasePolicyRequired");
}
bool LoggingBridge::IsRegisterPolicyRequired() {
    return policyStateQuery("IsRegisterPolicyRequired");
}
bool LoggingBridge::IsBasePolicyAccepted() {
    return policyStateQuery("IsBasePolicyAccepted");
}
bool LoggingBridge::IsRegisterPolicyAccepted() {
    return policyStateQuery("IsRegisterPolicyAccepted");
}
bool LoggingBridge::IsRegisterPolicyRevoked() {
    return policyStateQuery("IsRegisterPolicyRevoked");
}
std::string LoggingBridge::GetPolicyError() {
    return textQuery("GetPolicyError");
}

// No check is made and no answer follows, so code that waits for an Internet event gets none from
// this call.
void LoggingBridge::CheckInternetAccess(const std::string&) {
    debug("CheckInternetAccess");
}
void LoggingBridge::StartInternetChecking(const std::string&, int) {
    debug("StartInternetChecking");
}
void LoggingBridge::StopInternetChecking() {
    debug("StopInternetChecking");
}

// Skips textQuery, so the macOS style gets no trailing colon here either.
std::string LoggingBridge::GetSocialNetworks() {
    debug("GetSocialNetworks");
    return {};
}

// Neither the network name nor the parameters reach the log.
void LoggingBridge::Share(const std::string&, const std::map<std::string, std::string>&) {
    debug("Share");
}

}  // namespace QuorEvents
