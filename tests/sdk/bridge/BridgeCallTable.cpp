/*
 * Builds one shared table of the operations on INativeBridge, each row pairing a callable with the
 * Java call, the results and the platform log lines expected of it. Small builders fill in the
 * fields that are alike for operations of one result kind; makeOps lists the rows through them and
 * writes out by hand the two rows that fit none. bridgeOps hands out the finished table by
 * reference. Because run answers text whatever the operation returns, one comparison with result
 * or failure serves all rows, and withValue puts that text into a log line that has a {} in it.
 */
#include "BridgeCallTable.h"

namespace bridgetest {
namespace {

using bs::test::RecordedArg;
using QuorEvents::INativeBridge;

// Capitalised to match the False in the macOS and UWP log lines and in the result fields below.
// The scripted plugin answer is the lower-case "true", so the two spellings are not
// interchangeable.
std::string boolText(bool v) { return v ? "True" : "False"; }

// Row for an operation that gives nothing back: script, result and failure are all empty, so
// success and a failing Java side answer the same empty string. An empty method, as in the
// OrientationChangeEvent row, means that no Java call is expected. The three log texts become Line
// values with always left at false.
BridgeOp voidOp(std::string name, std::function<void(INativeBridge&)> fn, std::string method,
                std::vector<RecordedArg> args, std::string android, std::string mac, std::string uwp) {
    // The wrapper calls fn and then returns an empty string, since run has to return text. It
    // holds its own copy of fn because the row outlives the parameters here. The braces fill
    // BridgeOp by position, so a field added to or moved in that struct shifts the values in the
    // builders too.
    return {std::move(name), [fn](INativeBridge& b) { fn(b); return std::string(); }, std::move(method),
            std::move(args), "", "", "", {std::move(android)}, {std::move(mac)}, {std::move(uwp)}};
}

// Row for a yes/no operation. The plugin is scripted to say true because False is also the failure
// result: a bridge that ignored the Java answer and gave its default would then differ from the
// expected True.
BridgeOp boolOp(std::string name, std::function<bool(INativeBridge&)> fn, std::string method,
                std::vector<RecordedArg> args, std::string android, std::string mac, std::string uwp) {
    // The three literals are script, result and failure, in that order. For IsAdDisabled the
    // plugin says "true", fn returns true and boolText turns it into "True"; when the Java side
    // fails the expected text is "False".
    return {std::move(name), [fn](INativeBridge& b) { return boolText(fn(b)); }, std::move(method),
            std::move(args), "true", "True", "False", {std::move(android)}, {std::move(mac)}, {std::move(uwp)}};
}

// Row for an operation that returns an int and takes no arguments, so args is fixed to an empty
// list. A failing Java side is expected to give 0; the scripts used below (42, -17, 320 and 50)
// all differ from that, which keeps success and failure apart.
BridgeOp intOp(std::string name, std::function<int(INativeBridge&)> fn, std::string method, std::string script,
               std::string android, std::string mac, std::string uwp) {
    // The copy has to be made before script is moved into the row. Both fields hold the same
    // digits: "42" is what the plugin says, and also what run answers once the bridge has returned
    // it as an int.
    std::string result = script;
    // Results are compared as text, so script must be spelled the way std::to_string prints an
    // int, such as "-17"; "+5" or "007" would not match.
    return {std::move(name), [fn](INativeBridge& b) { return std::to_string(fn(b)); }, std::move(method), {},
            std::move(script), std::move(result), "0", {std::move(android)}, {std::move(mac)}, {std::move(uwp)}};
}

// Row for an operation without arguments whose answer passes through unchanged: script and result
// are the same string, and a failure gives an empty one. This holds for the non-ASCII
// GetRegisterText row and for GetSocialNetworks, whose JSON list is still unparsed text at this
// level.
BridgeOp textOp(std::string name, std::function<std::string(INativeBridge&)> fn, std::string method,
                std::string script, std::string android, std::string mac, std::string uwp) {
    // Taken before the move below, which may leave script empty; copied afterwards, the row could
    // expect an empty result.
    std::string result = script;
    // fn already has the signature of run, so it is stored as it is, with no wrapper to convert
    // its result.
    return {std::move(name), fn, std::move(method), {}, std::move(script), std::move(result), "",
            {std::move(android)}, {std::move(mac)}, {std::move(uwp)}};
}

// The consent state the Android plugin keeps to itself: no Java call, always false, an engine line.
BridgeOp policyStateOp(const std::string& name, std::function<bool(INativeBridge&)> fn) {
    // name goes into the name field and again into each log line, so it comes by const reference
    // and is not moved from. Only the Android line sets always; the macOS and UWP lines still
    // depend on debug mode. With result and failure both "False" and no script, the row expects
    // the same answer whether or not the Java side works.
    BridgeOp op{name, [fn](INativeBridge& b) { return boolText(fn(b)); }, "", {}, "", "False", "False",
                {"Call Android. " + name, true}, {"Call macOS. " + name + ": False"}, {"Call UWP. " + name}};
    return op;
}

// The builder follows from the return type of the operation. A row repeats its arguments in up to
// three places, the lambda, args and the log texts, and these must change together:
// setInterstitialDelay passes 45 and expects integer(45), while SetBannerVisible passes true,
// expects boolean(true) and logs "True".
std::vector<BridgeOp> makeOps() {
    // First argument of the rows that pass a game object name. It must equal the literal given to
    // the bridge in those lambdas and the name shown in their log texts.
    const RecordedArg obj = RecordedArg::string("QuorEvents");
    // Java methods and log texts are spelled out because they don't follow from name:
    // IsCommercialReady ends in isCommercialInterstitialReady, and NewSceneEvent logs a different
    // text on Android than on macOS. The {} marker occurs in Android texts only; where macOS and
    // UWP show a value it is a fixed False or 0. StartInternetChecking expects its empty url to
    // arrive as an empty string, not to be dropped, and Share lists its expected map by key, text
    // before url, though the call gives url first.
    std::vector<BridgeOp> ops = {
        voidOp("NewSceneEvent", [](INativeBridge& b) { b.NewSceneEvent(); }, "newScene", {},
               "Call Android. NewScene. From: com.kelvo.events.Event.newScene", "Call macOS. NewSceneEvent",
               "Call UWP. NewSceneEvent"),
        voidOp("PauseSceneEvent", [](INativeBridge& b) { b.PauseSceneEvent(); }, "pauseScene", {},
               "Call Android. PauseSceneEvent", "Call macOS. PauseSceneEvent", "Call UWP. PauseSceneEvent"),
        voidOp("ResumeSceneEvent", [](INativeBridge& b) { b.ResumeSceneEvent(); }, "resumeScene", {},
               "Call Android. ResumeSceneEvent", "Call macOS. ResumeSceneEvent", "Call UWP. ResumeSceneEvent"),
        voidOp("ApplicationInactiveEvent", [](INativeBridge& b) { b.ApplicationInactiveEvent(); },
               "applicationInactive", {}, "Call Android. ApplicationInactiveEvent",
               "Call macOS. ApplicationInactiveEvent", "Call UWP. ApplicationInactiveEvent"),
        voidOp("OrientationChangeEvent", [](INativeBridge& b) { b.OrientationChangeEvent(); }, "", {},
               "Call Android. OrientationChangeEvent. orientation: LandscapeLeft",
               "Call macOS. OrientationChangeEvent. orientation: LandscapeLeft",
               "Call UWP. OrientationChangeEvent. orientation: LandscapeLeft"),
        voidOp("AddAdListener", [](INativeBridge& b) { b.AddAdListener("QuorEvents", "banner"); }, "addAdListener",
               {obj, RecordedArg::string("banner")},
               "Call Android. AddAdListener. gameObjectName: QuorEvents; bannerType: banner",
               "Call macOS. AddAdListener. gameObjectName: QuorEvents; bannerType: banner",
               "Call UWP. AddAdListener. gameObjectName: QuorEvents; bannerType: banner"),
        voidOp("RemoveAdListener", [](INativeBridge& b) { b.RemoveAdListener("QuorEvents", "policy"); },
               "removeAdListener", {obj, RecordedArg::string("policy")},
               "Call Android. RemoveAdListener. gameObjectName: QuorEvents; bannerType: policy",
               "Call macOS. RemoveAdListener. gameObjectName: QuorEvents; bannerType: policy",
               "Call UWP. RemoveAdListener. gameObjectName: QuorEvents; bannerType: policy"),
        voidOp("EnableCross", [](INativeBridge& b) { b.EnableCross("QuorEvents"); }, "enableCross",
               {obj, RecordedArg::string("onCrossClicked")}, "Call Android. EnableCross. gameObjectName: QuorEvents",
               "Call macOS. EnableCross. gameObjectName: QuorEvents",
               "Call UWP. EnableCross. gameObjectName: QuorEvents"),
        boolOp("IsAdDisabled", [](INativeBridge& b) { return b.IsAdDisabled(); }, "isAdDisabled", {},
               "Call Android. IsAdDisabled: {}", "Call macOS. IsAdDisabled: False", "Call UWP. IsAdDisabled: False"),
        voidOp("DisableAd", [](INativeBridge& b) { b.DisableAd("QuorEvents"); }, "disableAd",
               {obj, RecordedArg::string("AdDisabledMessageHandler")},
               "Call Android. DisableAd. gameObjectName: QuorEvents", "Call macOS. DisableAd. gameObjectName: QuorEvents",
               "Call UWP. DisableAd. gameObjectName: QuorEvents"),
        voidOp("EnableAd", [](INativeBridge& b) { b.EnableAd("QuorEvents"); }, "enableAd",
               {obj, RecordedArg::string("AdEnabledMessageHandler")},
               "Call Android. EnableAd. gameObjectName: QuorEvents", "Call macOS. EnableAd. gameObjectName: QuorEvents",
               "Call UWP. EnableAd. gameObjectName: QuorEvents"),
        voidOp("SetBannerVisible", [](INativeBridge& b) { b.SetBannerVisible(true); }, "setBannerVisible",
               {RecordedArg::boolean(true)}, "Call Android. SetBannerVisible to True",
               "Call macOS. SetBannerVisible to True", "Call UWP. SetBannerVisible to True"),
        boolOp("SetInterstitialListener", [](INativeBridge& b) { return b.SetInterstitialListener("QuorEvents"); },
               "setInterstitialListener", {obj}, "Call Android. SetInterstitialListener. gameObjectName: QuorEvents",
               "Call macOS. SetInterstitialListener. gameObjectName: QuorEvents",
               "Call UWP. SetInterstitialListener. gameObjectName: QuorEvents"),
        voidOp("RemoveInterstitialListener", [](INativeBridge& b) { b.RemoveInterstitialListener(); },
               "removeInterstitialListener", {}, "Call Android. RemoveInterstitialListener",
               "Call macOS. RemoveInterstitialListener", "Call UWP. RemoveInterstitialListener"),
        boolOp("IsInterstitialReady", [](INativeBridge& b) { return b.IsInterstitialReady(); }, "isInterstitialReady",
               {}, "Call Android. IsInterstitialReady: {}", "Call macOS. IsInterstitialReady: False",
               "Call UWP. IsInterstitialReady: False"),
        voidOp("ShowInterstitial", [](INativeBridge& b) { b.ShowInterstitial(); }, "showInterstitial", {},
               "Call Android. ShowInterstitial", "Call macOS. ShowInterstitial", "Call UWP. ShowInterstitial"),
        boolOp("setInterstitialDelay", [](INativeBridge& b) { return b.setInterstitialDelay(45); },
               "setInterstitialDelay", {RecordedArg::integer(45)}, "Call Android. setInterstitialDelay: {}",
               "Call macOS. setInterstitialDelay: False", "Call UWP. setInterstitialDelay: False"),
        intOp("getCurrentInterstitialDelay", [](INativeBridge& b) { return b.getCurrentInterstitialDelay(); },
              "getCurrentInterstitialDelay", "42", "Call Android. getCurrentInterstitialDelay: {}",
              "Call macOS. getCurrentInterstitialDelay: 0", "Call UWP. getCurrentInterstitialDelay: 0"),
        intOp("TimeAfterInterstitial", [](INativeBridge& b) { return b.TimeAfterInterstitial(); },
              "timeAfterInterstitial", "-17", "Call Android. TimeAfterInterstitial: {}",
              "Call macOS. TimeAfterInterstitial: 0", "Call UWP. TimeAfterInterstitial: 0"),
        voidOp("ShowRewardedVideo", [](INativeBridge& b) { b.ShowRewardedVideo(); }, "showRewardedVideo", {},
               "Call Android. ShowRewardedVideo", "Call macOS. ShowRewardedVideo", "Call UWP. ShowRewardedVideo"),
        boolOp("IsRewardedVideoReady", [](INativeBridge& b) { return b.IsRewardedVideoReady(); },
               "isRewardedVideoReady", {}, "Call Android. IsRewardedVideoReady: {}",
               "Call macOS. Bridge IsRewardedVideoReady: False", "Call UWP. IsRewardedVideoReady: False"),
        boolOp("IsCommercialReady", [](INativeBridge& b) { return b.IsCommercialReady(); },
               "isCommercialInterstitialReady", {}, "Call Android. IS_COMMERCIAL_READY: {}",
               "Call macOS. Bridge IsCommercialReady: False", "Call UWP. IsCommercialReady: False"),
        intOp("GetBannerWidth", [](INativeBridge& b) { return b.GetBannerWidth(); }, "getBannerWidth", "320",
              "Call Android. GetBannerWidth", "Call macOS. GetBannerWidth", "Call UWP. GetBannerWidth"),
        intOp("GetBannerHeight", [](INativeBridge& b) { return b.GetBannerHeight(); }, "getBannerHeight", "50",
              "Call Android. GetBannerHeight", "Call macOS. GetBannerHeight", "Call UWP. GetBannerHeight"),
        voidOp("ShowPolicyContent", [](INativeBridge& b) { b.ShowPolicyContent(); }, "showPolicyContent", {},
               "Call Android. ShowPolicyContent", "Call macOS. ShowPolicyContent", "Call UWP. ShowPolicyContent"),
        voidOp("ShowRegisterPolicyContent", [](INativeBridge& b) { b.ShowRegisterPolicyContent(); },
               "showRegisterPolicyContent", {}, "Call Android. ShowRegisterPolicyContent",
               "Call macOS. ShowRegisterPolicyContent", "Call UWP. ShowRegisterPolicyContent"),
        textOp("GetPrivacyUrl", [](INativeBridge& b) { return b.GetPrivacyUrl(); }, "getPrivacyUrl",
               "https://example.org/privacy", "Call Android. GetPrivacyUrl", "Call macOS. GetPrivacyUrl: ",
               "Call UWP. GetPrivacyURL"),
        textOp("GetEulaUrl", [](INativeBridge& b) { return b.GetEulaUrl(); }, "getEulaUrl",
               "https://example.org/eula", "Call Android. GetEulaUrl", "Call macOS. GetEulaUrl: ",
               "Call UWP. GetEulaUrl"),
        textOp("GetTosUrl", [](INativeBridge& b) { return b.GetTosUrl(); }, "getTosUrl", "https://example.org/tos",
               "Call Android. GetTosUrl", "Call macOS. GetTosUrl: ", "Call UWP. GetTosUrl"),
        textOp("GetRegisterText", [](INativeBridge& b) { return b.GetRegisterText(); }, "getRegisterText",
               "Зарегистрируйтесь, s'il vous plaît", "Call Android. GetRegisterText", "Call macOS. GetRegisterText: ",
               "Call UWP. GetRegisterText"),
        boolOp("IsPolicyReady", [](INativeBridge& b) { return b.IsPolicyReady(); }, "isPolicyReady", {},
               "Call Android. IsPolicyReady: {}", "Call macOS. IsPolicyReady: False", "Call UWP. IsPolicyReady: False"),
        {"StartGDPR", [](INativeBridge& b) { b.StartGDPR(); return std::string(); }, "", {}, "", "", "",
         {"Call Android. StartGDPR", true}, {"Call macOS. StartGDPR", true}, {"Call UWP. StartGDPR", true}},
        policyStateOp("IsPolicyShown", [](INativeBridge& b) { return b.IsPolicyShown(); }),
        policyStateOp("IsBasePolicyRequired", [](INativeBridge& b) { return b.IsBasePolicyRequired(); }),
        policyStateOp("IsRegisterPolicyRequired", [](INativeBridge& b) { return b.IsRegisterPolicyRequired(); }),
        policyStateOp("IsBasePolicyAccepted", [](INativeBridge& b) { return b.IsBasePolicyAccepted(); }),
        policyStateOp("IsRegisterPolicyAccepted", [](INativeBridge& b) { return b.IsRegisterPolicyAccepted(); }),
        policyStateOp("IsRegisterPolicyRevoked", [](INativeBridge& b) { return b.IsRegisterPolicyRevoked(); }),
        {"GetPolicyError", [](INativeBridge& b) { return b.GetPolicyError(); }, "", {}, "", "", "",
         {"Call Android. GetPolicyError", true}, {"Call macOS. GetPolicyError: "}, {"Call UWP. GetPolicyError"}},
        voidOp("CheckInternetAccess", [](INativeBridge& b) { b.CheckInternetAccess("https://example.org/ping"); },
               "checkInternetAccess", {RecordedArg::string("https://example.org/ping")},
               "Call Android. CheckInternetAccess", "Call macOS. CheckInternetAccess", "Call UWP. CheckInternetAccess"),
        voidOp("StartInternetChecking", [](INativeBridge& b) { b.StartInternetChecking("", 7); },
               "startInternetChecking", {RecordedArg::string(""), RecordedArg::integer(7)},
               "Call Android. StartInternetChecking", "Call macOS. StartInternetChecking",
               "Call UWP. StartInternetChecking"),
        voidOp("StopInternetChecking", [](INativeBridge& b) { b.StopInternetChecking(); }, "stopInternetChecking", {},
               "Call Android. StopInternetChecking", "Call macOS. StopInternetChecking",
               "Call UWP. StopInternetChecking"),
        textOp("GetSocialNetworks", [](INativeBridge& b) { return b.GetSocialNetworks(); }, "getSocialNetworks",
               R"(["fb","vk"])", "Call Android. GetSocialNetworks", "Call macOS. GetSocialNetworks",
               "Call UWP. GetSocialNetworks"),
        voidOp("Share",
               [](INativeBridge& b) { b.Share("fb", {{"url", "https://example.org"}, {"text", "a = b, c"}}); },
               "share", {RecordedArg::string("fb"), RecordedArg::map({{"text", "a = b, c"}, {"url", "https://example.org"}})},
               "Call Android. Share", "Call macOS. Share", "Call UWP. Share"),
    };
    // The vector was filled by copying from the braced list, whose elements are const, so BridgeOp
    // and its callables have to stay copyable.
    return ops;
}

}  // namespace

// Callers share one const table, so references to its rows and strings stay valid until statics
// are destroyed at exit.
const std::vector<BridgeOp>& bridgeOps() {
    // Built on the first call, and just once even if several threads get here together, as C++11
    // guarantees for local statics. Callers therefore don't depend on the order in which globals
    // of different source files are constructed.
    static const std::vector<BridgeOp> ops = makeOps();
    return ops;
}

// Replaces the first {} in text with value; later ones stay, and a {} inside value is not
// expanded. "Call Android. IsAdDisabled: {}" with "True" gives "Call Android. IsAdDisabled: True".
std::string withValue(const std::string& text, const std::string& value) {
    const auto at = text.find("{}");
    // Text without the marker comes back unchanged, so lines that show no result can go through
    // here as well. When the marker ends the text, at + 2 equals its length and substr gives an
    // empty string instead of throwing: in the IsAdDisabled line at is 28 and the length is 30.
    return at == std::string::npos ? text : text.substr(0, at) + value + text.substr(at + 2);
}

}  // namespace bridgetest
