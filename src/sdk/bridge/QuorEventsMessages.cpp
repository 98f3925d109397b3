/*
 * Turns the plugin's text messages into calls on the SDK facades. receiveMessage picks a handler
 * by name; the handler reads its argument and calls the matching function of Ad, Policy, Sharing
 * or Internet, while the two interstitial handlers raise static events of QuorEvents itself. Ad
 * and policy messages are JSON objects read member by member, and when reading fails the dispatch
 * still runs with what was read before the failure. The handlers keep no state between messages,
 * and DebugMode changes only what is logged.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/text/JsonTree.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/Internet.h"
#include "sdk/bridge/Policy.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/bridge/Sharing.h"
#include "sdk/support/QuorJSON.h"

namespace QuorEvents {

namespace {

using QuorUtils::QuorJSON;
using QuorUtils::QuorJsonValue;

// The string member of a decoded table; throws when the text is no table, the member is missing or it
// is not a string, so that a reader can stop at the first member it cannot take.
std::string stringMember(const QuorJsonValue& root, std::string_view key) {
    const QuorJsonValue* member = root.find(key);
    if (!member) throw std::runtime_error("no member \"" + std::string(key) + "\"");
    if (!member->isString()) throw std::runtime_error("member \"" + std::string(key) + "\" is not a string");
    return *member->string();
}

// The reward of a rewarded-video success: data.reward as a 32-bit integer, nearest with halves to even.
std::int32_t readReward(const std::string& json) {
    bool ok = false;
    const QuorJsonValue root = QuorJSON::JsonDecode(json, ok);
    if (!ok || !root.isTable()) throw std::runtime_error("the message is not a JSON object");
    const QuorJsonValue* data = root.find("data");
    if (!data || !data->isTable()) throw std::runtime_error("no \"data\" object");
    const QuorJsonValue* reward = data->find("reward");
    if (!reward) throw std::runtime_error("no \"reward\" in \"data\"");
    // A reward may arrive as a number, a numeric string or a boolean; all three are brought to a
    // double so that one set of checks below covers them.
    double value = 0;
    if (const double* n = reward->number()) {
        value = *n;
    } else if (const std::string* s = reward->string()) {
        std::size_t used = 0;
        // stoll throws by itself on text without leading digits or beyond the long long range. It
        // stops quietly at the first character it cannot use, so the length check is what rejects
        // "12abc" and "1.5".
        const long long parsed = std::stoll(*s, &used);
        if (used != s->size()) throw std::runtime_error("\"reward\" is not a whole number");
        value = static_cast<double>(parsed);
    } else if (const bool* b = reward->boolean()) {
        value = *b ? 1 : 0;
    } else {
        throw std::runtime_error("\"reward\" is not a number");
    }
    // This has to come before the range check: NaN compares false with both limits and would
    // otherwise reach the integer cast, which is undefined for it.
    if (!std::isfinite(value)) throw std::runtime_error("\"reward\" is not a finite number");
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range is tested after
    // rounding, so 2147483647.4 still fits while 2147483647.5 rounds up to 2147483648 and throws.
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw std::overflow_error("\"reward\" does not fit a 32-bit integer");
    return static_cast<std::int32_t>(rounded);
}

// Changes only the letters A to Z and ignores the locale, so the comparison with "success" gives
// the same answer on every device and other bytes pass through untouched.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// The names compared here are the plugin's side of the contract, so renaming a handler must leave
// its string alone. Handlers without a parameter drop the argument, and false tells the caller
// that no handler has this name.
bool QuorEvents::receiveMessage(std::string_view method, const std::string& argument) {
    if (method == "onAdEvent")
        onAdEvent(argument);
    else if (method == "onCrossClicked")
        onCrossClicked();
    else if (method == "AdDisabledMessageHandler")
        AdDisabledMessageHandler(argument);
    else if (method == "AdEnabledMessageHandler")
        AdEnabledMessageHandler(argument);
    else if (method == "onPolicyHandler")
        onPolicyHandler(argument);
    else if (method == "onShareHandler")
        onShareHandler(argument);
    else if (method == "onInternetConnection")
        onInternetConnection(argument);
    else if (method == "onInterstitialLoaded")
        onInterstitialLoaded();
    else if (method == "onInterstitialFailed")
        onInterstitialFailed();
    else
        return false;
    return true;
}

void QuorEvents::onAdEvent(const std::string& json) {
    // The defaults decide what a bad message does. Text that is no JSON object leaves both at
    // "none" and ends in OnAdUnknownEvent. {"bannerType":"interstitial"} fails only at the second
    // read, so the type is kept and Interstitial::OnUnknownEvent is called.
    std::string bannerType = "none";
    std::string event = "none";
    try {
        bool ok = false;
        const QuorJsonValue root = QuorJSON::JsonDecode(json, ok);
        if (!ok || !root.isTable()) throw std::runtime_error("the message is not a JSON object");
        bannerType = stringMember(root, "bannerType");
        event = stringMember(root, "event");
    } catch (const std::exception&) {
        quorLogger.LogWarning("Error Parse Event. json : " + json);
    }

    if (bannerType == "interstitial") {
        if (event == "ready") {
            if (DebugMode) quorLogger.Log("Interstitial ready event handled");
            Ad::Interstitial::OnReadyEvent();
        } else if (event == "commercialReady") {
            if (DebugMode) quorLogger.Log("Interstitial commercial ready event handled");
            Ad::Interstitial::OnCommercialReady();
        } else if (event == "imp") {
            if (DebugMode) quorLogger.Log("Interstitial impression event handled");
            Ad::Interstitial::OnImpressionEvent();
        } else if (event == "closed") {
            if (DebugMode) quorLogger.Log("Interstitial closed event handled");
            Ad::Interstitial::OnClosedEvent();
        } else {
            Ad::Interstitial::OnUnknownEvent();
        }
    } else if (bannerType == "rewardedVideo") {
        if (event == "ready") {
            if (DebugMode) quorLogger.Log("Rewarded video ready event handled");
            Ad::RewardedVideo::OnReadyEvent();
        } else if (event == "imp") {
            if (DebugMode) quorLogger.Log("Rewarded video impression event handled");
            Ad::RewardedVideo::OnImpressionEvent();
        } else if (event == "success") {
            // A reward that cannot be read is logged as an error and stays 0; the success event is
            // raised all the same, so its receivers must be ready for 0.
            std::int32_t reward = 0;
            try {
                reward = readReward(json);
            } catch (const std::exception& e) {
                quorLogger.LogError("Error Parse Event. json : " + json + "\n" + e.what());
            }
            if (DebugMode)
                quorLogger.Log("Rewarded video success event handled with value: " + std::to_string(reward));
            Ad::RewardedVideo::OnSuccessEvent(reward);
        } else if (event == "closed") {
            if (DebugMode) quorLogger.Log("Rewarded video closed event handled");
            Ad::RewardedVideo::OnClosedEvent();
        } else {
            Ad::RewardedVideo::OnUnknownEvent();
        }
    } else {
        Ad::OnAdUnknownEvent();
    }
}

void QuorEvents::onCrossClicked() {
    Ad::OnCrossClicked();
}

// The result is compared without regard to ASCII case: "Success" and "SUCCESS" report true, and
// other text, the empty string included, reports false. The log shows the text as it came.
void QuorEvents::AdDisabledMessageHandler(const std::string& result) {
    Ad::OnFinishDisableAd(lowerAscii(result) == "success");
    if (DebugMode) quorLogger.Log("Disable Ads event handled with message: " + result);
}

void QuorEvents::AdEnabledMessageHandler(const std::string& result) {
    Ad::OnFinishEnableAd(lowerAscii(result) == "success");
    if (DebugMode) quorLogger.Log("Enable Ads event handled with message: " + result);
}

void QuorEvents::onPolicyHandler(const std::string& json) {
    std::string event = "none";
    std::string type = "none";
    try {
        bool ok = false;
        const QuorJsonValue root = QuorJSON::JsonDecode(json, ok);
        if (!ok || !root.isTable()) throw std::runtime_error("the message is not a JSON object");
        // The event is read before the type on purpose of the dispatch below: a message with an
        // event but no type logs a warning and is still delivered, with "none" as its type where a
        // type is passed on.
        event = stringMember(root, "event");
        type = stringMember(root, "type");
    } catch (const std::exception&) {
        quorLogger.LogWarning("Error Parse Event. json: " + json);
    }
    // An event name outside these five is dropped without a call, unlike ad messages, which have
    // unknown-event functions for that case.
    if (event == "ready") {
        if (DebugMode) quorLogger.Log("Policy ready event handled");
        Policy::OnReadyEvent();
    } else if (event == "shown") {
        if (DebugMode) quorLogger.Log("Policy shown event handled");
        Policy::OnShownEvent();
    } else if (event == "error") {
        if (DebugMode) quorLogger.Log("Policy error event handled: " + type);
        Policy::OnErrorEvent(type);
    } else if (event == "accepted") {
        if (DebugMode) quorLogger.Log("Policy accepted event handled: " + type);
        Policy::OnAcceptedEvent(type);
    } else if (event == "revoked") {
        if (DebugMode) quorLogger.Log("Policy revoked event handled: " + type);
        Policy::OnRevokedEvent(type);
    }
}

void QuorEvents::onShareHandler(const std::string& json) {
    const bs::JsonTree tree = bs::JsonTree::fromText(json);
    const bs::JsonNode root = tree.root();
    // The network serves only the log line at the end; it does not influence which sharing event
    // is raised.
    std::string network = "error";
    if (const bs::JsonNode n = root.member("network"))
        network = n.dump();
    else
        bs::Log::info(std::string("Ненайден \"") + "error" + "\" параметр");
    if (const bs::JsonNode result = root.member("result")) {
        // dump gives the node as JSON text, so a string keeps its quotation marks. That is why the
        // results are compared with the quotes included, and why the error text is handed on in
        // the same JSON form.
        const std::string text = result.dump();
        if (text == "\"complete\"") {
            Sharing::OnCompletedEvent();
            return;
        }
        if (text == "\"canceled\"") {
            Sharing::OnCaneledEvent();
            return;
        }
        // A result other than the three known ones ends here silently. The log line at the bottom
        // is reached only when "result" is absent, or when it is "error" and "errorText" is
        // absent.
        if (text != "\"error\"") return;
        if (const bs::JsonNode errorText = root.member("errorText")) {
            Sharing::OnErrorEvent(errorText.dump());
            return;
        }
    }
    bs::Log::info("Ненайден \"" + network + "\" параметр");
}

// The match is exact: "True", "1" or an empty argument all count as no connection.
void QuorEvents::onInternetConnection(const std::string& connected) {
    if (connected == "true")
        Internet::OnSucceededEvent();
    else
        Internet::OnNotEstablishedEvent();
}

// Also drives the start-up sequence: while interstitialLoadedEvent is subscribed to this event,
// raising it cuts the current status short.
void QuorEvents::onInterstitialLoaded() {
    InterstitialLoadedEvent.raise();
}
void QuorEvents::onInterstitialFailed() {
    InterstitialFailedEvent.raise();
}

}  // namespace QuorEvents
