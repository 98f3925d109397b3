/*
 * Forwards each static SDK operation to one INativeBridge object, which is chosen by platform on
 * first use and then shared by all callers. Control passes from the static method through bridge()
 * to the virtual method of the same purpose, and results come back as the bridge gave them.
 * GetSocialNetworks is the exception: it turns the plugin's JSON text into a list. Tests replace
 * the shared object with install(), and from then on the next call of any operation reaches the
 * new one.
 */
#include "sdk/bridge/NativeBridge.h"

#include "platform/text/JsonTree.h"
#include "sdk/bridge/AndroidBridge.h"
#include "sdk/bridge/MacBridge.h"
#include "sdk/bridge/MockBridge.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/bridge/UWPBridge.h"
#include "sdk/bridge/iOSBridge.h"

namespace QuorEvents {

// Sole owner of the active bridge. Null means not chosen yet, both at start and after
// install(nullptr).
std::unique_ptr<INativeBridge> NativeBridge::nativeBridge;

// Returns a reference into nativeBridge. Use it at once and do not store it: after install() the
// old object lives only as long as the caller keeps the returned pointer.
INativeBridge& NativeBridge::bridge() {
    // Platform choice happens only while the slot is empty, so an installed bridge is never
    // overridden, and a bridge keeps its own state, such as the debug flag, between calls.
    if (nativeBridge == nullptr) nativeBridge = createFor(bs::Application::platform());
    return *nativeBridge;
}

// Swaps ownership without creating anything. For example, install(mock) before any other call
// returns null, because no bridge was made yet; passing that null back later restores the choice
// by platform.
std::unique_ptr<INativeBridge> NativeBridge::install(std::unique_ptr<INativeBridge> next) {
    // The old bridge is moved out before the slot is overwritten. Assigning first would destroy it
    // and leave nothing to hand back.
    std::unique_ptr<INativeBridge> previous = std::move(nativeBridge);
    nativeBridge = std::move(next);
    return previous;
}

// Makes a new object on each call and does not store it; bridge() does the storing. A new platform
// needs a case here, otherwise it ends at the MockBridge below the switch.
std::unique_ptr<INativeBridge> NativeBridge::createFor(bs::RuntimePlatform platform) {
    switch (platform) {
        case bs::RuntimePlatform::Android:
        case bs::RuntimePlatform::LinuxPlayer:
        case bs::RuntimePlatform::LinuxEditor:
        case bs::RuntimePlatform::WindowsPlayer:
            return std::make_unique<AndroidBridge>();
        case bs::RuntimePlatform::OSXPlayer:
            return std::make_unique<MacBridge>();
        case bs::RuntimePlatform::WSAPlayerX64:
            return std::make_unique<UWPBridge>();
        case bs::RuntimePlatform::IPhonePlayer:
            return std::make_unique<iOSBridge>();
        // Listed by name although it does the same as an unmatched value: with no default label, a
        // compiler that checks enum switches can still report a platform that was forgotten.
        case bs::RuntimePlatform::WebGLPlayer:
            break;
    }
    // Reached by break and by values without a case, so the function never returns null and
    // bridge() can dereference its result.
    return std::make_unique<MockBridge>();
}

bool NativeBridge::GetDebugMode() {
    return bridge().DebugMode();
}
// Applies to the bridge active now. The flag is not remembered here, so a bridge installed later
// keeps whatever mode it has itself.
void NativeBridge::SetDebugMode(bool debugMode) {
    bridge().DebugMode(debugMode);
}

void NativeBridge::NewSceneEvent() {
    bridge().NewSceneEvent();
}
void NativeBridge::PauseSceneEvent() {
    bridge().PauseSceneEvent();
}
void NativeBridge::ResumeSceneEvent() {
    bridge().ResumeSceneEvent();
}
void NativeBridge::ApplicationInactiveEvent() {
    bridge().ApplicationInactiveEvent();
}
void NativeBridge::OrientationChangeEvent() {
    bridge().OrientationChangeEvent();
}

void NativeBridge::AddAdListener(const std::string& gameObjectName, const std::string& bannerType) {
    bridge().AddAdListener(gameObjectName, bannerType);
}

void NativeBridge::RemoveAdListener(const std::string& gameObjectName, const std::string& bannerType) {
    bridge().RemoveAdListener(gameObjectName, bannerType);
}

void NativeBridge::EnableCross(const std::string& gameObjectName) {
    bridge().EnableCross(gameObjectName);
}
bool NativeBridge::IsAdDisabled() {
    return bridge().IsAdDisabled();
}
void NativeBridge::DisableAd(const std::string& gameObjectName) {
    bridge().DisableAd(gameObjectName);
}
void NativeBridge::EnableAd(const std::string& gameObjectName) {
    bridge().EnableAd(gameObjectName);
}
void NativeBridge::SetBannerVisible(bool value) {
    bridge().SetBannerVisible(value);
}

bool NativeBridge::SetInterstitialListener(const std::string& gameObjectName) {
    return bridge().SetInterstitialListener(gameObjectName);
}

void NativeBridge::RemoveInterstitialListener() {
    bridge().RemoveInterstitialListener();
}
bool NativeBridge::IsInterstitialReady() {
    return bridge().IsInterstitialReady();
}
void NativeBridge::ShowInterstitial() {
    bridge().ShowInterstitial();
}
bool NativeBridge::setInterstitialDelay(int Delay) {
    return bridge().setInterstitialDelay(Delay);
}
int NativeBridge::getCurrentInterstitialDelay() {
    return bridge().getCurrentInterstitialDelay();
}
int NativeBridge::TimeAfterInterstitial() {
    return bridge().TimeAfterInterstitial();
}
void NativeBridge::ShowRewardedVideo() {
    bridge().ShowRewardedVideo();
}
bool NativeBridge::IsRewardedVideoReady() {
    return bridge().IsRewardedVideoReady();
}
bool NativeBridge::IsCommercialReady() {
    return bridge().IsCommercialReady();
}
int NativeBridge::GetBannerWidth() {
    return bridge().GetBannerWidth();
}
int NativeBridge::GetBannerHeight() {
    return bridge().GetBannerHeight();
}
void NativeBridge::ShowPolicyContent() {
    bridge().ShowPolicyContent();
}
void NativeBridge::ShowRegisterPolicyContent() {
    bridge().ShowRegisterPolicyContent();
}
std::string NativeBridge::GetPrivacyUrl() {
    return bridge().GetPrivacyUrl();
}
std::string NativeBridge::GetEulaUrl() {
    return bridge().GetEulaUrl();
}
std::string NativeBridge::GetTosUrl() {
    return bridge().GetTosUrl();
}
std::string NativeBridge::GetRegisterText() {
    return bridge().GetRegisterText();
}
bool NativeBridge::IsPolicyReady() {
    return bridge().IsPolicyReady();
}
void NativeBridge::StartGDPR() {
    bridge().StartGDPR();
}
bool NativeBridge::IsPolicyShown() {
    return bridge().IsPolicyShown();
}
bool NativeBridge::IsBasePolicyRequired() {
    return bridge().IsBasePolicyRequired();
}
bool NativeBridge::IsRegisterPolicyRequired() {
    return bridge().IsRegisterPolicyRequired();
}
bool NativeBridge::IsBasePolicyAccepted() {
    return bridge().IsBasePolicyAccepted();
}
bool NativeBridge::IsRegisterPolicyAccepted() {
    return bridge().IsRegisterPolicyAccepted();
}
bool NativeBridge::IsRegisterPolicyRevoked() {
    return bridge().IsRegisterPolicyRevoked();
}
std::string NativeBridge::GetPolicyError() {
    return bridge().GetPolicyError();
}
void NativeBridge::CheckInternetAccess(const std::string& url) {
    bridge().CheckInternetAccess(url);
}

void NativeBridge::StartInternetChecking(const std::string& url, int timeInterval) {
    bridge().StartInternetChecking(url, timeInterval);
}

void NativeBridge::StopInternetChecking() {
    bridge().StopInternetChecking();
}

// Parses the text anew on each call and caches nothing. For example, ["a", 5, "b"] gives the list
// a, b, while {"a": 1} is valid JSON but no array and gives an empty list with a warning.
std::vector<std::string> NativeBridge::GetSocialNetworks() {
    std::vector<std::string> networks;
    const std::string text = bridge().GetSocialNetworks();
    // No text is a normal answer, for instance from a LoggingBridge, so it returns before the
    // parser and causes no warning.
    if (text.empty()) return networks;
    bs::JsonTree tree;
    // The order matters: root() is examined only after parse() succeeded.
    if (!tree.parse(text) || !tree.root().isArray()) {
        // Inside this namespace QuorEvents names the class, so this is its static logger.
        QuorEvents::quorLogger.LogWarning("Social networks are not a JSON array: " + text);
        return networks;
    }
    // The elements belong to tree; asString() results are put into the list, which is what
    // outlives this function.
    for (const bs::JsonNode& element : tree.root().elements()) {
        if (element.isString()) networks.push_back(element.asString());
    }
    return networks;
}

void NativeBridge::Share(const std::string& networkName,
                         const std::map<std::string, std::string>& parameters) {
    bridge().Share(networkName, parameters);
}

}  // namespace QuorEvents
