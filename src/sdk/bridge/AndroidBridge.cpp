/*
 * Carries each SDK request to static methods of the Java plugin class, or answers it locally where
 * no Java call is made. Most operations pack their arguments into an array of JavaValue, go
 * through a typed wrapper to call(), then write a debug line. call() is the one place that looks
 * the class up and stores it with the runtime that found it, and it turns a failure into an empty
 * optional that the wrappers map to false, 0 or empty text. Share makes its own Java calls because
 * it has to build a map first, so it relies on the class an earlier call() has stored.
 */
#include "sdk/bridge/AndroidBridge.h"

#include "platform/core/Log.h"
#include "sdk/bridge/BridgeText.h"
#include "sdk/bridge/QuorEvents.h"

namespace QuorEvents {
namespace {

using bs::JavaType;
using bs::JavaValue;

constexpr const char* kHashMap = "java.util.HashMap";
constexpr const char* kPut = "put";
// JNI notation: argument types stand inside the parentheses and the return type follows them, so
// this is a method taking two Objects and returning an Object. It must match HashMap.put exactly,
// as Java erases the generic key and value types to Object.
constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

// Inside this namespace the name QuorEvents finds the class declared in it, so this is a static
// member of that class and not a namespace variable.
QuorLogging::QuorLogger& logger() {
    return QuorEvents::quorLogger;
}

// Runs inside the catch handlers below. Being noexcept, it ends the process through std::terminate
// if the logger itself throws, rather than letting an exception out to the bridge's caller.
void logFailure(const std::exception& e) noexcept {
    logger().LogException(e);
}

}  // namespace

// Every failure, including the ones thrown here on purpose, takes the same way out: log, then an
// empty optional. An empty result therefore means the call failed, while a Void call that worked
// still answers a value whose type is Void.
std::optional<JavaValue> AndroidBridge::call(const char* method, JavaType result,
                                             std::span<const JavaValue> args, const char* onFailure) {
    try {
        bs::JavaRuntime* runtime = bs::JavaRuntime::current();
        if (runtime == nullptr) {
            // Without a runtime the kept handle is useless. Clearing it forces a new lookup once a
            // runtime exists again, even if that one should have the same address as the old one.
            playerActivityContext.reset();
            classRuntime = nullptr;
            throw bs::JavaException("java.lang.ClassNotFoundException", PLUGIN_CLASS);
        }
        // The second test catches a runtime that was replaced between two calls while a handle
        // from the old one is still held.
        if (playerActivityContext == nullptr || classRuntime != runtime) {
            // The old handle goes before the lookup, and classRuntime is set only after it. If
            // findClass throws, the handle stays null, so the next call tries the lookup again
            // instead of using a stale class.
            playerActivityContext.reset();
            playerActivityContext = runtime->findClass(PLUGIN_CLASS);
            classRuntime = runtime;
        }
        JavaValue value = runtime->callStatic(*playerActivityContext, method, result, args);
        // The wrappers read one field of the value according to the type they asked for. This
        // check keeps callInt, for example, from reading integer out of a value that holds a
        // string; the mismatch is logged and ends as 0.
        if (value.type != result) {
            throw bs::JavaException("java.lang.ClassCastException", std::string(method) + " answered " +
                                                                        bs::jniTypeCode(value.type) +
                                                                        " for " + bs::jniTypeCode(result));
        }
        return value;
    } catch (const std::exception& e) {
        // The operation's own line comes before the exception, so the log shows which request the
        // failure belongs to.
        if (onFailure != nullptr) bs::Log::info(onFailure);
        logFailure(e);
    } catch (...) {
        // Something not derived from std::exception carries no text to log, so a JavaException
        // naming the method is made in its place.
        if (onFailure != nullptr) bs::Log::info(onFailure);
        logFailure(bs::JavaException("java.lang.Error", std::string("unknown failure in ") + method));
    }
    return std::nullopt;
}

// A failed call and a Java answer of false look the same to the caller; only the log tells them
// apart.
bool AndroidBridge::callBool(const char* method, std::span<const JavaValue> args) {
    auto v = call(method, JavaType::Boolean, args);
    return v ? v->boolean : false;
}

int AndroidBridge::callInt(const char* method, std::span<const JavaValue> args) {
    auto v = call(method, JavaType::Int, args);
    return v ? v->integer : 0;
}

// The optional is local and about to be destroyed, so its string is moved out instead of copied.
std::string AndroidBridge::callString(const char* method) {
    auto v = call(method, JavaType::String, {});
    return v ? std::move(v->string) : std::string();
}

// The result is dropped, so the caller does not learn of a failure; call() has already logged it.
void AndroidBridge::callVoid(const char* method, std::span<const JavaValue> args) {
    call(method, JavaType::Void, args);
}

// Callers build the text before the flag is tested, so that work is done with debug mode off too.
// The line says the operation was asked for, not that Java carried it out, as it is also written
// after a failed call.
void AndroidBridge::debug(const std::string& line) const {
    if (debugMode) logger().Log("Call Android. " + line);
}

// This line also names the Java target, giving "Call Android. NewScene. From: " followed by the
// class, a dot and newScene.
void AndroidBridge::NewSceneEvent() {
    callVoid(NEW_SCENE_EVENT);
    debug(std::string("NewScene. From: ") + PLUGIN_CLASS + "." + NEW_SCENE_EVENT);
}

void AndroidBridge::PauseSceneEvent() {
    callVoid(PAUSE_SCENE);
    debug("PauseSceneEvent");
}

void AndroidBridge::ResumeSceneEvent() {
    callVoid(RESUME_SCENE);
    debug("ResumeSceneEvent");
}

void AndroidBridge::ApplicationInactiveEvent() {
    callVoid(APPLICATION_INACTIVE);
    debug("ApplicationInactiveEvent");
}

// Nothing is sent to Java here. The orientation is read from the screen at this moment and only
// appears in the debug line.
void AndroidBridge::OrientationChangeEvent() {
    debug(std::string("OrientationChangeEvent. orientation: ") + BridgeText::orientationName());
}

void AndroidBridge::AddAdListener(const std::string& gameObjectName, const std::string& bannerType) {
    bs::Log::info("TRYING TO ADD LISTENER");
    const JavaValue args[] = {JavaValue::ofString(gameObjectName), JavaValue::ofString(bannerType)};
    // The Java method is asked for with a boolean result although the answer is not used; callVoid
    // would ask for Void, and call() treats a differing type as a failure. This is the one
    // operation that passes an onFailure line.
    call(ADD_AD_LISTENER, JavaType::Boolean, args, "EXCEPTION AT ADD LISTENER");
    debug("AddAdListener. gameObjectName: " + gameObjectName + "; bannerType: " + bannerType);
}

void AndroidBridge::RemoveAdListener(const std::string& gameObjectName, const std::string& bannerType) {
    const JavaValue args[] = {JavaValue::ofString(gameObjectName), JavaValue::ofString(bannerType)};
    // Boolean for the same reason as in AddAdListener, and again the answer is dropped.
    call(REMOVE_AD_LISTENER, JavaType::Boolean, args);
    debug("RemoveAdListener. gameObjectName: " + gameObjectName + "; bannerType: " + bannerType);
}

void AndroidBridge::EnableCross(const std::string& gameObjectName) {
    // The second argument is the name of the message the plugin is to send to that object, so a
    // receiver has to handle exactly this name. DisableAd and EnableAd pass theirs in the same
    // way.
    const JavaValue args[] = {JavaValue::ofString(gameObjectName), JavaValue::ofString(ON_CROSS_CLICKED)};
    callVoid(ENABLE_CROSS, args);
    debug("EnableCross. gameObjectName: " + gameObjectName);
}

// The debug line shows the value handed to the caller, so "IsAdDisabled: False" may also stand for
// a call that failed.
bool AndroidBridge::IsAdDisabled() {
    bool value = callBool(IS_AD_DISABLED);
    debug(std::string("IsAdDisabled: ") + BridgeText::boolText(value));
    return value;
}

void AndroidBridge::DisableAd(const std::string& gameObjectName) {
    const JavaValue args[] = {JavaValue::ofString(gameObjectName),
                              JavaValue::ofString(AD_DISABLED_MESSAGE_HANDLER)};
    callVoid(DISABLE_AD, args);
    debug("DisableAd. gameObjectName: " + gameObjectName);
}

void AndroidBridge::EnableAd(const std::string& gameObjectName) {
    const JavaValue args[] = {JavaValue::ofString(gameObjectName),
                              JavaValue::ofString(AD_ENABLED_MESSAGE_HANDLER)};
    callVoid(ENABLE_AD, args);
    debug("EnableAd. gameObjectName: " + gameObjectName);
}

void AndroidBridge::SetBannerVisible(bool value) {
    const JavaValue args[] = {JavaValue::ofBoolean(value)};
    callVoid(SET_BANNER_VISIBLE, args);
    debug(std::string("SetBannerVisible to ") + BridgeText::boolText(value));
}

bool AndroidBridge::SetInterstitialListener(const std::string& gameObjectName) {
    const JavaValue args[] = {JavaValue::ofString(gameObjectName)};
    bool value = callBool(SET_INTERSTITIAL_LISTENER, args);
    debug("SetInterstitialListener. gameObjectName: " + gameObjectName);
    return value;
}

void AndroidBridge::RemoveInterstitialListener() {
    callVoid(REMOVE_INTERSTITIAL_LISTENER);
    debug("RemoveInterstitialListener");
}

bool AndroidBridge::IsInterstitialReady() {
    bool value = callBool(IS_INTERSTITIAL_READY);
    debug(std::string("IsInterstitialReady: ") + BridgeText::boolText(value));
    return value;
}

void AndroidBridge::ShowInterstitial() {
    callVoid(SHOW_INTERSTITIAL);
    debug("ShowInterstitial");
}

// The delay goes to Java unchanged, with no range check. The debug line shows Java's boolean
// answer and not the delay.
bool AndroidBridge::setInterstitialDelay(int Delay) {
    const JavaValue args[] = {JavaValue::ofInt(Delay)};
    bool value = callBool(SET_INTERSTITIAL_DELAY, args);
    debug(std::string("setInterstitialDelay: ") + BridgeText::boolText(value));
    return value;
}

// A result of 0 is either Java's answer or a failed call.
int AndroidBridge::getCurrentInterstitialDelay() {
    int value = callInt(GET_CURRENT_INTERSTITIAL_DELAY);
    debug("getCurrentInterstitialDelay: " + std::to_string(value));
    return value;
}

int AndroidBridge::TimeAfterInterstitial() {
    int value = callInt(TIME_AFTER_INTERSTITIAL);
    debug("TimeAfterInterstitial: " + std::to_string(value));
    return value;
}

void AndroidBridge::ShowRewardedVideo() {
    callVoid(SHOW_REWARD_VIDEO);
    debug("ShowRewardedVideo");
}

bool AndroidBridge::IsRewardedVideoReady() {
    bool value = callBool(IS_REWARD_VIDEO_READY);
    debug(std::string("IsRewardedVideoReady: ") + BridgeText::boolText(value));
    return value;
}

bool AndroidBridge::IsCommercialReady() {
    bool value = callBool(IS_COMMERCIAL_READY);
    // The text here is the constant's name, while the Java method called is
    // isCommercialInterstitialReady; search the log for this spelling.
    debug(std::string("IS_COMMERCIAL_READY: ") + BridgeText::boolText(value));
    return value;
}

// The width is left out of the debug line. A caller that lays out around the banner must expect 0,
// which is also the answer when the call fails.
int AndroidBridge::GetBannerWidth() {
    int value = callInt(GET_BANNER_WIDTH);
    debug("GetBannerWidth");
    return value;
}

int AndroidBridge::GetBannerHeight() {
    int value = callInt(GET_BANNER_HEIGHT);
    debug("GetBannerHeight");
    return value;
}

void AndroidBridge::ShowPolicyContent() {
    callVoid(SHOW_POLICY_CONTENT);
    debug("ShowPolicyContent");
}

void AndroidBridge::ShowRegisterPolicyContent() {
    callVoid(SHOW_REGISTER_POLICY_CONTENT);
    debug("ShowRegisterPolicyContent");
}

// As with the other text queries, empty text is the failure result, and the debug line does not
// show what was received.
std::string AndroidBridge::GetPrivacyUrl() {
    std::string value = callString(GET_PRIVACY_URL);
    debug("GetPrivacyUrl");
    return value;
}

std::string AndroidBridge::GetEulaUrl() {
    std::string value = callString(GET_EULA_URL);
    debug("GetEulaUrl");
    return value;
}

std::string AndroidBridge::GetTosUrl() {
    std::string value = callString(GET_TOS_URL);
    debug("GetTosUrl");
    return value;
}

std::string AndroidBridge::GetRegisterText() {
    std::string value = callString(GET_REGISTER_TEXT);
    debug("GetRegisterText");
    return value;
}

bool AndroidBridge::IsPolicyReady() {
    bool value = callBool(IS_POLICY_READY);
    debug(std::string("IsPolicyReady: ") + BridgeText::boolText(value));
    return value;
}

// The plugin keeps the consent state to itself: these never reach Java and always say the same.
void AndroidBridge::StartGDPR() {
    // This and the fixed answers below write straight to the platform log, so they appear whatever
    // debugMode is set to. They spell out "Call Android. " themselves because debug() is what
    // normally adds it.
    bs::Log::info("Call Android. StartGDPR");
}

bool AndroidBridge::IsPolicyShown() {
    bs::Log::info("Call Android. IsPolicyShown");
    return false;
}

bool AndroidBridge::IsBasePolicyRequired() {
    bs::Log::info("Call Android. IsBasePolicyRequired");
    return false;
}

bool AndroidBridge::IsRegisterPolicyRequired() {
    bs::Log::info("Call Android. IsRegisterPolicyRequired");
    return false;
}

bool AndroidBridge::IsBasePolicyAccepted() {
    bs::Log::info("Call Android. IsBasePolicyAccepted");
    return false;
}

bool AndroidBridge::IsRegisterPolicyAccepted() {
    bs::Log::info("Call Android. IsRegisterPolicyAccepted");
    return false;
}

bool AndroidBridge::IsRegisterPolicyRevoked() {
    bs::Log::info("Call Android. IsRegisterPolicyRevoked");
    return false;
}

std::string AndroidBridge::GetPolicyError() {
    bs::Log::info("Call Android. GetPolicyError");
    return {};
}

void AndroidBridge::CheckInternetAccess(const std::string& url) {
    const JavaValue args[] = {JavaValue::ofString(url)};
    callVoid(CHECK_INTERNET_ACCESS, args);
    debug("CheckInternetAccess");
}

void AndroidBridge::StartInternetChecking(const std::string& url, int timeInterval) {
    // Java receives the arguments in array order, so the address must stay ahead of the interval.
    // Both are passed on as given, an empty address or an interval of 0 included.
    const JavaValue args[] = {JavaValue::ofString(url), JavaValue::ofInt(timeInterval)};
    callVoid(START_INTERNET_CHECKING, args);
    debug("StartInternetChecking");
}

void AndroidBridge::StopInternetChecking() {
    callVoid(STOP_INTERNET_CHECKING);
    debug("StopInternetChecking");
}

std::string AndroidBridge::GetSocialNetworks() {
    std::string value = callString(GET_SOCIAL_NET);
    debug("GetSocialNetworks");
    return value;
}

// Share never looks the plugin class up itself: before any other call has found it nothing is sent.
void AndroidBridge::Share(const std::string& networkName,
                          const std::map<std::string, std::string>& parameters) {
    bs::JavaRuntime* runtime = bs::JavaRuntime::current();
    // All three tests are needed: a class must have been found, a runtime must exist now, and it
    // must be the one the handle came from. Otherwise the request is skipped without a failure
    // being logged.
    if (playerActivityContext != nullptr && runtime != nullptr && runtime == classRuntime) {
        // These calls bypass call(), so they need their own handlers to keep exceptions from the
        // caller. If any step throws, even halfway through filling the map, share is not called.
        try {
            bs::JavaObjectRef map = runtime->newObject(kHashMap);
            // Looked up once, ahead of the loop, and reused for each entry. With no parameters the
            // loop does not run and Java gets an empty map.
            bs::JavaMethodRef put = runtime->findMethod(*map, kPut, kPutSignature);
            for (const auto& [key, value] : parameters) {
                // Each pair of Java strings is released as soon as the map holds them.
                const JavaValue entry[] = {JavaValue::ofObject(runtime->newString(key)),
                                           JavaValue::ofObject(runtime->newString(value))};
                runtime->callMethod(*map, *put, entry);
            }
            const JavaValue args[] = {JavaValue::ofString(networkName), JavaValue::ofObject(map)};
            runtime->callStatic(*playerActivityContext, SHARE, JavaType::Void, args);
        } catch (const std::exception& e) {
            logFailure(e);
        } catch (...) {
            logFailure(bs::JavaException("java.lang.Error", "unknown failure in share"));
        }
    }
    // Written in every case, also when the request was skipped or failed.
    debug("Share");
}

}  // namespace QuorEvents
