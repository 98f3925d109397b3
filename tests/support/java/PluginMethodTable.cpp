/*
 * Holds the fixed list of plugin methods, one row per overload, and hands it out as a read-only
 * view. Names and signatures are plain text in JNI form, so the same rows can describe real Java
 * methods and in-process ones.
 */
#include "support/java/PluginMethodTable.h"

namespace bs::test {
namespace {

constexpr std::string_view E = kEventClass;
constexpr std::string_view G = kEventGeneratorClass;

// Signatures are JNI descriptors: "(Ljava/lang/String;I)V" takes a String and an int and returns
// void, with Z for boolean. A method name alone is not a key, since generateLogEvent and
// generateLogTimedEvent each have two rows that differ only in the HashMap argument. Rows that
// leave out the last field get namesObject = false, even where the first argument is a String, as
// in checkInternetAccess. A row marked true must take a String first, because that argument is
// read as the object's name.
const PluginMethod kMethods[] = {
    {E, "newScene", "()V"},
    {E, "resumeScene", "()V"},
    {E, "pauseScene", "()V"},
    {E, "applicationInactive", "()V"},
    {E, "addAdListener", "(Ljava/lang/String;Ljava/lang/String;)Z", true},
    {E, "removeAdListener", "(Ljava/lang/String;Ljava/lang/String;)Z", true},
    {E, "enableCross", "(Ljava/lang/String;Ljava/lang/String;)V", true},
    {E, "isAdDisabled", "()Z"},
    {E, "disableAd", "(Ljava/lang/String;Ljava/lang/String;)V", true},
    {E, "enableAd", "(Ljava/lang/String;Ljava/lang/String;)V", true},
    {E, "setBannerVisible", "(Z)V"},
    {E, "setInterstitialListener", "(Ljava/lang/String;)Z", true},
    {E, "removeInterstitialListener", "()V"},
    {E, "isInterstitialReady", "()Z"},
    {E, "showInterstitial", "()V"},
    {E, "setInterstitialDelay", "(I)Z"},
    {E, "getCurrentInterstitialDelay", "()I"},
    {E, "timeAfterInterstitial", "()I"},
    {E, "showRewardedVideo", "()V"},
    {E, "isRewardedVideoReady", "()Z"},
    {E, "isCommercialInterstitialReady", "()Z"},
    {E, "getBannerWidth", "()I"},
    {E, "getBannerHeight", "()I"},
    {E, "showPolicyContent", "()V"},
    {E, "showRegisterPolicyContent", "()V"},
    {E, "getPrivacyUrl", "()Ljava/lang/String;"},
    {E, "getEulaUrl", "()Ljava/lang/String;"},
    {E, "getTosUrl", "()Ljava/lang/String;"},
    {E, "getRegisterText", "()Ljava/lang/String;"},
    {E, "isPolicyReady", "()Z"},
    {E, "checkInternetAccess", "(Ljava/lang/String;)V"},
    {E, "startInternetChecking", "(Ljava/lang/String;I)V"},
    {E, "stopInternetChecking", "()V"},
    {E, "getSocialNetworks", "()Ljava/lang/String;"},
    {E, "share", "(Ljava/lang/String;Ljava/util/HashMap;)V"},

    {G, "generateStartSceneEvent", "(ILjava/lang/String;)V"},
    {G, "generateButtonClickEvent", "(Ljava/lang/String;)V"},
    {G, "generateGameOverEvent", "(Ljava/lang/String;)V"},
    {G, "generateLootAppendEvent", "(Ljava/lang/String;I)V"},
    {G, "generateLootConsumeEvent", "(Ljava/lang/String;Ljava/lang/String;I)V"},
    {G, "generateStartLevelEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {G, "generateWinLevelEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {G, "generateLevelLoseEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {G, "generateLogEvent", "(Ljava/lang/String;)V"},
    {G, "generateLogEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V"},
    {G, "generateLogTimedEvent", "(Ljava/lang/String;)V"},
    {G, "generateLogTimedEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V"},
    {G, "generateEndTimedEvent", "(Ljava/lang/String;)V"},
    {G, "generateSetCustomData", "(Ljava/util/HashMap;)V"},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed. The array is
// static, so the view stays valid for the whole run.
std::span<const PluginMethod> pluginMethods() { return kMethods; }

}  // namespace bs::test
