/*
 * Picks the UWP style of the logging bridge and adds a table of method and handler names. The
 * behaviour comes from LoggingBridge, so a change in how calls are answered or logged belongs
 * there and not here.
 */
#pragma once

#include "sdk/bridge/LoggingBridge.h"

namespace QuorEvents {

// Windows Store: no native call; debug lines begin "Call UWP. ". The constants name the methods a
// native Windows Store plugin would offer; no operation of this build calls them.
class UWPBridge : public LoggingBridge {
public:
    // The names are static constexpr members, which are implicitly inline, so they need no
    // definition in a source file. They are C string pointers: compare them by content, for
    // instance through std::string_view, since == on two pointers compares addresses.
    static constexpr const char* NEW_SCENE_EVENT = "newSceneEvent";
    static constexpr const char* RESUME_SCENE_EVENT = "resumeSceneEvent";
    static constexpr const char* PAUSE_SCENE_EVENT = "pauseSceneEvent";
    static constexpr const char* APPLICATION_INACTIVE_EVENT = "applicationInactiveEvent";
    static constexpr const char* ADD_AD_LISTENER = "addAdListener";
    static constexpr const char* REMOVE_AD_LISTENER = "removeAdListener";
    static constexpr const char* ENABLE_CROSS = "enableCross";
    static constexpr const char* ON_CROSS_CLICKED = "onCrossClicked";
    static constexpr const char* SET_BANNER_VISIBLE = "setBannerVisible";
    static constexpr const char* DISABLE_AD = "disableAd";
    static constexpr const char* ENABLE_AD = "enableAd";
    static constexpr const char* IS_AD_DISABLED = "isAdDisabled";
    // The handler names begin with a capital letter, unlike the method names around them.
    // iOSBridge declares the same two texts, so a change to one has to be weighed against the
    // other.
    static constexpr const char* AD_DISABLED_MESSAGE_HANDLER = "AdDisabledMessageHandler";
    static constexpr const char* AD_ENABLED_MESSAGE_HANDLER = "AdEnabledMessageHandler";
    static constexpr const char* SET_INTERSTITIAL_LISTENER = "setInterstitialListener";
    static constexpr const char* REMOVE_INTERSTITIAL_LISTENER = "removeInterstitialListener";
    static constexpr const char* IS_INTERSTITIAL_READY = "isInterstitialReady";
    static constexpr const char* SET_INTERSTITIAL_DELAY = "setInterstitialDelay";
    static constexpr const char* SET_CURRENT_INTERSTITIAL_DELAY = "getCurrentInterstitialDelay";
    // The text carries a word that the constant's name lacks, so it cannot be derived from the
    // constant; the same goes for the two reward video names below, whose texts say "Rewarded".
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

    // The style is fixed when the bridge is made, and it is the one thing this class passes to its
    // base.
    UWPBridge() : LoggingBridge(Style::UWP) {}
};

}  // namespace QuorEvents
