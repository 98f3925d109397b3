package com.kelvo.events;

import static com.broadside.testplugin.CallLog.bool;
import static com.broadside.testplugin.CallLog.integer;
import static com.broadside.testplugin.CallLog.map;
import static com.broadside.testplugin.CallLog.str;

import com.broadside.testplugin.CallLog;
import java.util.HashMap;

/** Stand-in for the Android ads, policy, internet and sharing plugin: records each call (see CallLog). */
public final class Event {
    private static final String CLASS = "com.kelvo.events.Event";

    private Event() {}

    public static void newScene() {
        CallLog.callVoid(CLASS, "newScene", null);
    }

    public static void resumeScene() {
        CallLog.callVoid(CLASS, "resumeScene", null);
    }

    public static void pauseScene() {
        CallLog.callVoid(CLASS, "pauseScene", null);
    }

    public static void applicationInactive() {
        CallLog.callVoid(CLASS, "applicationInactive", null);
    }

    public static boolean addAdListener(String gameObjectName, String bannerType) {
        return CallLog.callBoolean(CLASS, "addAdListener", gameObjectName, str(gameObjectName), str(bannerType));
    }

    public static boolean removeAdListener(String gameObjectName, String bannerType) {
        return CallLog.callBoolean(CLASS, "removeAdListener", gameObjectName, str(gameObjectName), str(bannerType));
    }

    public static void enableCross(String gameObjectName, String handlerName) {
        CallLog.callVoid(CLASS, "enableCross", gameObjectName, str(gameObjectName), str(handlerName));
    }

    public static boolean isAdDisabled() {
        return CallLog.callBoolean(CLASS, "isAdDisabled", null);
    }

    public static void disableAd(String gameObjectName, String handlerName) {
        CallLog.callVoid(CLASS, "disableAd", gameObjectName, str(gameObjectName), str(handlerName));
    }

    public static void enableAd(String gameObjectName, String handlerName) {
        CallLog.callVoid(CLASS, "enableAd", gameObjectName, str(gameObjectName), str(handlerName));
    }

    public static void setBannerVisible(boolean visible) {
        CallLog.callVoid(CLASS, "setBannerVisible", null, bool(visible));
    }

    public static boolean setInterstitialListener(String gameObjectName) {
        return CallLog.callBoolean(CLASS, "setInterstitialListener", gameObjectName, str(gameObjectName));
    }

    public static void removeInterstitialListener() {
        CallLog.callVoid(CLASS, "removeInterstitialListener", null);
    }

    public static boolean isInterstitialReady() {
        return CallLog.callBoolean(CLASS, "isInterstitialReady", null);
    }

    public static void showInterstitial() {
        CallLog.callVoid(CLASS, "showInterstitial", null);
    }

    public static boolean setInterstitialDelay(int delay) {
        return CallLog.callBoolean(CLASS, "setInterstitialDelay", null, integer(delay));
    }

    public static int getCurrentInterstitialDelay() {
        return CallLog.callInt(CLASS, "getCurrentInterstitialDelay", null);
    }

    public static int timeAfterInterstitial() {
        return CallLog.callInt(CLASS, "timeAfterInterstitial", null);
    }

    public static void showRewardedVideo() {
        CallLog.callVoid(CLASS, "showRewardedVideo", null);
    }

    public static boolean isRewardedVideoReady() {
        return CallLog.callBoolean(CLASS, "isRewardedVideoReady", null);
    }

    public static boolean isCommercialInterstitialReady() {
        return CallLog.callBoolean(CLASS, "isCommercialInterstitialReady", null);
    }

    public static int getBannerWidth() {
        return CallLog.callInt(CLASS, "getBannerWidth", null);
    }

    public static int getBannerHeight() {
        return CallLog.callInt(CLASS, "getBannerHeight", null);
    }

    public static void showPolicyContent() {
        CallLog.callVoid(CLASS, "showPolicyContent", null);
    }

    public static void showRegisterPolicyContent() {
        CallLog.callVoid(CLASS, "showRegisterPolicyContent", null);
    }

    public static String getPrivacyUrl() {
        return CallLog.callString(CLASS, "getPrivacyUrl", null);
    }

    public static String getEulaUrl() {
        return CallLog.callString(CLASS, "getEulaUrl", null);
    }

    public static String getTosUrl() {
        return CallLog.callString(CLASS, "getTosUrl", null);
    }

    public static String getRegisterText() {
        return CallLog.callString(CLASS, "getRegisterText", null);
    }

    public static boolean isPolicyReady() {
        return CallLog.callBoolean(CLASS, "isPolicyReady", null);
    }

    public static void checkInternetAccess(String url) {
        CallLog.callVoid(CLASS, "checkInternetAccess", null, str(url));
    }

    public static void startInternetChecking(String url, int timeInterval) {
        CallLog.callVoid(CLASS, "startInternetChecking", null, str(url), integer(timeInterval));
    }

    public static void stopInternetChecking() {
        CallLog.callVoid(CLASS, "stopInternetChecking", null);
    }

    public static String getSocialNetworks() {
        return CallLog.callString(CLASS, "getSocialNetworks", null);
    }

    public static void share(String networkName, HashMap<String, String> parameters) {
        CallLog.callVoid(CLASS, "share", null, str(networkName), map(parameters));
    }
}
