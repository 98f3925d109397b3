/*
 * Drives the desktop plugin's scripted ads through the harness: methods are called by name, time
 * moves only through run(), and the messages sent to named receivers are compared exactly. Each
 * test gives the harness a JSON script with delays in seconds, and take() or takeArgs() hands over
 * what was delivered since the last take. Messages are collected after a run, so a test runs at
 * least one frame between a call and the check of its answer. A second constructor argument of
 * false gives windowed play, where an ad waits to be closed; otherwise it closes by itself when
 * its countdown ends.
 */
#include <gtest/gtest.h>

#include <climits>

#include "DesktopPluginHarness.h"

namespace bs::test {
namespace {

// Banner, interstitial and rewarded video become ready at 0.5, 1.0 and 1.5 seconds, so a test can
// stop between them. A minimumGap of 0 lets an interstitial show as soon as it is loaded, and an
// autoCloseAfter of 0 leaves a windowed ad up until it is closed.
const char* kReadyAds = R"({
    "banner": {"readyDelay": 0.5, "width": 468, "height": 60},
    "interstitial": {"readyDelay": 1.0, "reloadDelay": 2.0, "countdown": 2.0, "closableAfter": 1.0,
                     "minimumGap": 0, "commercial": true},
    "rewardedVideo": {"readyDelay": 1.5, "reloadDelay": 2.0, "countdown": 3.0, "reward": 7},
    "overlay": {"autoCloseAfter": 0},
    "policy": {"available": false}
})";

// Messages are compared as text, so key order and the lack of spaces matter. Events with data are
// written out in the tests, since data stands between the two keys made here.
std::string adEvent(const std::string& kind, const std::string& event) {
    return R"({"bannerType":")" + kind + R"(","event":")" + event + R"("})";
}

JavaValue str(const std::string& s) { return JavaValue::ofString(s); }

TEST(DesktopAds, BecomeReadyAfterTheirDelaysAndTellOnlyTheirListeners) {
    DesktopPluginHarness h(kReadyAds);
    ASSERT_TRUE(h.listen("QuorEvents", "banner"));
    ASSERT_TRUE(h.listen("QuorEvents", "interstitial"));
    ASSERT_TRUE(h.listen("QuorEvents", "rewardedVideo"));
    ASSERT_TRUE(h.listen("Other", "banner"));
    // Exists as an object but never registers. The exact comparisons below would fail if it were
    // told anything.
    h.receiver("Bystander");
    // Registered before its receiver exists, since listeners are known by name; the object has to
    // be there by the time a message is delivered.
    ASSERT_TRUE(h.event("setInterstitialListener", JavaType::Boolean, {str("Gate")}).boolean);
    h.receiver("Gate");

    EXPECT_FALSE(h.ask("isInterstitialReady"));
    EXPECT_FALSE(h.ask("isRewardedVideoReady"));
    // The banner's size reads 0 until it has loaded, then takes the scripted 468 by 60.
    EXPECT_EQ(h.askInt("getBannerWidth"), 0);
    h.run(0.5f);
    // Listeners of one kind are told in the order they registered.
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "onAdEvent", adEvent("banner", "ready")},
                                                {"Other", "onAdEvent", adEvent("banner", "ready")}}));
    EXPECT_EQ(h.askInt("getBannerWidth"), 468);
    EXPECT_EQ(h.askInt("getBannerHeight"), 60);
    EXPECT_FALSE(h.ask("isInterstitialReady"));

    h.run(0.5f);
    EXPECT_TRUE(h.ask("isInterstitialReady"));
    EXPECT_TRUE(h.ask("isCommercialInterstitialReady"));
    EXPECT_FALSE(h.ask("isRewardedVideoReady"));
    // At 1.0 second the commercial flag adds a second ad event. The separate interstitial listener
    // is told through its own method, with an empty argument, after the ad listeners.
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "onAdEvent", adEvent("interstitial", "ready")},
                                                {"QuorEvents", "onAdEvent", adEvent("interstitial", "commercialReady")},
                                                {"Gate", "onInterstitialLoaded", ""}}));
    h.run(0.5f);
    EXPECT_TRUE(h.ask("isRewardedVideoReady"));
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "onAdEvent", adEvent("rewardedVideo", "ready")}}));
}

TEST(DesktopAds, RemovedListenersHearNothingAndLateOnesHearReadyAtOnce) {
    DesktopPluginHarness h(kReadyAds);
    ASSERT_TRUE(h.listen("QuorEvents", "interstitial"));
    EXPECT_TRUE(h.event("removeAdListener", JavaType::Boolean, {str("QuorEvents"), str("interstitial")}).boolean);
    // The first removal took the entry away, so a repeat finds nothing and answers false.
    EXPECT_FALSE(h.event("removeAdListener", JavaType::Boolean, {str("QuorEvents"), str("interstitial")}).boolean);
    ASSERT_TRUE(h.event("setInterstitialListener", JavaType::Boolean, {str("Gate")}).boolean);
    h.receiver("Gate");
    h.event("removeInterstitialListener", JavaType::Void);
    // Runs past the 1.0 second load, so the ready event falls while nobody is registered.
    h.run(2.0f);
    EXPECT_TRUE(h.take().empty());

    ASSERT_TRUE(h.listen("Late", "interstitial"));
    ASSERT_TRUE(h.listen("Late", "interstitial"));  // registered already: told once
    // One frame is enough for the late listener to be told of the ad loaded long before. Both
    // ready events are repeated for it, once each despite the double registration.
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.takeArgs("onAdEvent"),
              (std::vector<std::string>{adEvent("interstitial", "ready"), adEvent("interstitial", "commercialReady")}));
}

TEST(DesktopAds, ListenerRegistrationRefusesUnknownKindsAndEmptyNames) {
    DesktopPluginHarness h(kReadyAds);
    EXPECT_FALSE(h.listen("QuorEvents", "popunder"));
    // An empty receiver name is refused even for a known kind.
    EXPECT_FALSE(h.event("addAdListener", JavaType::Boolean, {str(""), str("banner")}).boolean);
    EXPECT_FALSE(h.event("setInterstitialListener", JavaType::Boolean, {str("")}).boolean);
    // These kinds are accepted whether or not the script gives them settings.
    for (const char* kind : {"banner", "interstitial", "video", "rewardedVideo", "sharing", "internet", "policy"})
        EXPECT_TRUE(h.listen("QuorEvents", kind)) << kind;
}

TEST(DesktopAds, HeadlessInterstitialRunsItsCountdownAndReloads) {
    DesktopPluginHarness h(kReadyAds);
    h.listen("QuorEvents", "interstitial");
    h.run(1.0f);
    h.take();
    h.event("showInterstitial", JavaType::Void);
    // The handle is kept because ads().overlay() turns empty when the ad closes, while the test
    // still has to ask the closed ad about its state.
    auto overlay = h.plugin->ads().overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->kind(), DesktopAdKind::Interstitial);
    EXPECT_EQ(overlay->secondsLeft(), 2.0);
    // Showing uses up the loaded ad at once, not when it closes.
    EXPECT_FALSE(h.ask("isInterstitialReady"));
    h.run(1.0f);
    EXPECT_EQ(h.takeArgs("onAdEvent"), (std::vector<std::string>{adEvent("interstitial", "imp")}));
    EXPECT_DOUBLE_EQ(overlay->secondsLeft(), 1.0);
    h.run(1.0f);
    EXPECT_TRUE(overlay->isClosed());
    EXPECT_FALSE(h.plugin->ads().overlay());
    EXPECT_EQ(h.takeArgs("onAdEvent"), (std::vector<std::string>{adEvent("interstitial", "closed")}));
    EXPECT_FALSE(h.ask("isInterstitialReady"));
    // Loaded at 1 second, shown from 1 to 3, and ready again by 5 after the reload delay of 2.
    h.run(2.0f);
    EXPECT_TRUE(h.ask("isInterstitialReady"));
}

TEST(DesktopAds, InterstitialKeepsItsMinimumGap) {
    DesktopPluginHarness h(kReadyAds);
    h.listen("QuorEvents", "interstitial");
    // Replaces the script's gap of 0. The negative value after it is refused and leaves the 10 in
    // place.
    EXPECT_TRUE(h.event("setInterstitialDelay", JavaType::Boolean, {JavaValue::ofInt(10)}).boolean);
    EXPECT_FALSE(h.event("setInterstitialDelay", JavaType::Boolean, {JavaValue::ofInt(-1)}).boolean);
    EXPECT_EQ(h.askInt("getCurrentInterstitialDelay"), 10);
    h.run(10.0f);
    // With no ad shown yet, the time counts from the start.
    EXPECT_EQ(h.askInt("timeAfterInterstitial"), 10);
    h.event("showInterstitial", JavaType::Void);
    h.run(2.0f);  // shown and closed
    // The count starts again when the ad closes, not when it opens: two seconds of showing leave
    // it at 0.
    EXPECT_EQ(h.askInt("timeAfterInterstitial"), 0);
    h.run(4.0f);
    // The reload took 2 of the 4 seconds, so the ad is loaded and only the gap of 10 can stop it.
    ASSERT_TRUE(h.ask("isInterstitialReady"));
    h.take();
    h.event("showInterstitial", JavaType::Void);  // ready, but only 4 s after the last
    EXPECT_FALSE(h.plugin->ads().overlay());
    // 4 + 6 = 10 seconds since the last close, and a gap that is exactly reached is enough.
    h.run(6.0f);
    EXPECT_EQ(h.askInt("timeAfterInterstitial"), 10);
    h.event("showInterstitial", JavaType::Void);
    EXPECT_TRUE(h.plugin->ads().overlay());

    // The largest int must be accepted and read back unchanged, so the delay may not overflow on
    // its way through.
    EXPECT_TRUE(h.event("setInterstitialDelay", JavaType::Boolean, {JavaValue::ofInt(INT_MAX)}).boolean);
    EXPECT_EQ(h.askInt("getCurrentInterstitialDelay"), INT_MAX);
}

TEST(DesktopAds, NewSceneShowsAnInterstitialOnlyWhenDue) {
    DesktopPluginHarness h(kReadyAds);
    h.listen("QuorEvents", "interstitial");
    // Shows nothing but is still counted, which is why newScene stands at 2 below.
    h.event("newScene", JavaType::Void);  // nothing loaded yet
    EXPECT_FALSE(h.plugin->ads().overlay());
    h.run(1.0f);
    h.event("pauseScene", JavaType::Void);
    EXPECT_TRUE(h.plugin->ads().scenePaused());
    h.event("resumeScene", JavaType::Void);
    h.event("applicationInactive", JavaType::Void);
    // The ad is loaded by now and the gap is 0, so this call brings it up.
    h.event("newScene", JavaType::Void);
    EXPECT_TRUE(h.plugin->ads().overlay());
    const auto& life = h.plugin->ads().lifeCounts();
    EXPECT_EQ(life.newScene, 2);
    EXPECT_EQ(life.pauseScene, 1);
    EXPECT_EQ(life.resumeScene, 1);
    EXPECT_EQ(life.applicationInactive, 1);
    EXPECT_FALSE(h.plugin->ads().scenePaused());
}

TEST(DesktopAds, NewSceneShowsNothingWhenTheScriptSaysSo) {
    DesktopPluginHarness off(R"({"interstitial": {"readyDelay": 0, "minimumGap": 0, "showOnNewScene": false}})");
    off.run(0.5f);
    // Shows that an ad was there to show, so only showOnNewScene can be what holds it back.
    ASSERT_TRUE(off.ask("isInterstitialReady"));
    off.event("newScene", JavaType::Void);
    EXPECT_FALSE(off.plugin->ads().overlay());
}

TEST(DesktopAds, RewardedVideoWatchedToTheEndPaysTheReward) {
    DesktopPluginHarness h(kReadyAds);
    h.listen("QuorEvents", "rewardedVideo");
    h.run(1.5f);
    h.take();
    h.event("showRewardedVideo", JavaType::Void);
    auto overlay = h.plugin->ads().overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->kind(), DesktopAdKind::RewardedVideo);
    // A rewarded video may be closed from its first moment, unlike the interstitial with its
    // closableAfter of 1.0.
    EXPECT_TRUE(overlay->closable());
    h.run(3.0f);
    EXPECT_TRUE(overlay->watchedToEnd());
    // The reward is announced between the impression and the close, and carries the scripted 7.
    EXPECT_EQ(h.takeArgs("onAdEvent"),
              (std::vector<std::string>{adEvent("rewardedVideo", "imp"),
                                        R"({"bannerType":"rewardedVideo","data":{"reward":7},"event":"success"})",
                                        adEvent("rewardedVideo", "closed")}));
    EXPECT_FALSE(h.ask("isRewardedVideoReady"));
    h.run(2.0f);
    EXPECT_TRUE(h.ask("isRewardedVideoReady"));
}

TEST(DesktopAds, RewardedVideoClosedEarlyPaysNothing) {
    // Windowed, so the ad is still open after one second and the test can close it itself.
    DesktopPluginHarness h(kReadyAds, false);
    h.listen("QuorEvents", "rewardedVideo");
    h.run(1.5f);
    h.take();
    h.event("showRewardedVideo", JavaType::Void);
    auto overlay = h.plugin->ads().overlay();
    ASSERT_TRUE(overlay);
    h.run(1.0f);
    // 3.0 seconds of countdown less the 1.0 just run.
    EXPECT_DOUBLE_EQ(overlay->secondsLeft(), 2.0);
    EXPECT_TRUE(overlay->close());
    // A second close is refused, and the message list below holds one closed event.
    EXPECT_FALSE(overlay->close());
    h.run(1.0f);
    EXPECT_FALSE(overlay->watchedToEnd());
    // No success event: the reward depends on the countdown reaching its end, which an early close
    // prevents.
    EXPECT_EQ(h.takeArgs("onAdEvent"),
              (std::vector<std::string>{adEvent("rewardedVideo", "imp"), adEvent("rewardedVideo", "closed")}));
}

TEST(DesktopAds, WindowedOverlayWaitsForTheCloseButton) {
    DesktopPluginHarness h(kReadyAds, false);
    h.listen("QuorEvents", "interstitial");
    h.listen("QuorEvents", "rewardedVideo");
    h.run(1.5f);
    h.take();
    h.event("showInterstitial", JavaType::Void);
    auto overlay = h.plugin->ads().overlay();
    ASSERT_TRUE(overlay);
    // Both ads are loaded at 1.5 seconds, so this request fails only because the other ad is up.
    h.event("showRewardedVideo", JavaType::Void);  // one ad at a time
    EXPECT_EQ(h.plugin->ads().overlay(), overlay);
    EXPECT_FALSE(overlay->closable());
    // A close before closableAfter is refused and leaves the ad open.
    EXPECT_FALSE(overlay->close());
    h.run(1.0f);
    EXPECT_TRUE(overlay->closable());
    h.run(5.0f);  // the countdown is long over: still up until the player closes it
    EXPECT_EQ(h.plugin->ads().overlay(), overlay);
    // The time left stops at 0 and does not go negative, though six seconds have passed on a
    // countdown of two.
    EXPECT_EQ(overlay->secondsLeft(), 0.0);
    EXPECT_TRUE(overlay->close());
    // A frame is run before checking that the ad is gone and its closed event delivered.
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_FALSE(h.plugin->ads().overlay());
    EXPECT_EQ(h.takeArgs("onAdEvent"),
              (std::vector<std::string>{adEvent("interstitial", "imp"), adEvent("interstitial", "closed")}));
}

TEST(DesktopAds, AnOverlayNobodyClosesClosesItselfAfterTheScriptedTime) {
    // The reloadDelay of 100 keeps the interstitial from loading again during the test, so no
    // second ready event can slip into the exact list at the end.
    DesktopPluginHarness h(R"({"interstitial": {"readyDelay": 0, "reloadDelay": 100, "minimumGap": 0, "countdown": 2,
                                               "closableAfter": 1},
                              "rewardedVideo": {"readyDelay": 0, "countdown": 3, "reward": 5},
                              "overlay": {"autoCloseAfter": 4}})",
                           false);
    h.listen("QuorEvents", "interstitial");
    h.listen("QuorEvents", "rewardedVideo");
    h.run(0.5f);
    h.event("showInterstitial", JavaType::Void);
    ASSERT_TRUE(h.plugin->ads().overlay());
    h.run(5.5f);  // two seconds of countdown, then four more
    EXPECT_TRUE(h.plugin->ads().overlay());
    // Closing is due at 2 + 4 = 6 seconds. The ad is still up at 5.5 and gone at 6.25.
    h.run(0.75f);
    EXPECT_FALSE(h.plugin->ads().overlay());

    // A rewarded video is never cut short: the wait starts when it has been watched.
    h.take();
    h.event("showRewardedVideo", JavaType::Void);
    // Due at 3 + 4 = 7 seconds: still up at 6.75, gone at 7.25. The reward is paid although nobody
    // pressed close, since the countdown ran out.
    h.run(6.75f);
    EXPECT_TRUE(h.plugin->ads().overlay());
    h.run(0.5f);
    EXPECT_FALSE(h.plugin->ads().overlay());
    EXPECT_EQ(h.takeArgs("onAdEvent"),
              (std::vector<std::string>{adEvent("rewardedVideo", "imp"),
                                        R"({"bannerType":"rewardedVideo","data":{"reward":5},"event":"success"})",
                                        adEvent("rewardedVideo", "closed")}));
}

TEST(DesktopAds, NoAdAvailableFailsTheLoadsAndShowsNothing) {
    DesktopPluginHarness h(R"({"interstitial": {"available": false, "readyDelay": 1, "retryDelay": 2},
                              "rewardedVideo": {"available": false, "readyDelay": 1},
                              "banner": {"available": false, "readyDelay": 1}})");
    h.listen("QuorEvents", "interstitial");
    h.listen("QuorEvents", "rewardedVideo");
    h.listen("QuorEvents", "banner");
    h.event("setInterstitialListener", JavaType::Boolean, {str("QuorEvents")});
    h.run(1.0f);
    // Three loads fail at 1 second, but only the interstitial listener hears of it. The ad
    // listeners get no event for a failure, which the last check confirms for the whole test.
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "onInterstitialFailed", ""}}));
    h.run(2.0f);
    EXPECT_EQ(h.takeArgs("onInterstitialFailed").size(), 1u);  // tried again after the retry delay
    EXPECT_FALSE(h.ask("isInterstitialReady"));
    EXPECT_FALSE(h.ask("isCommercialInterstitialReady"));
    EXPECT_FALSE(h.ask("isRewardedVideoReady"));
    EXPECT_EQ(h.askInt("getBannerHeight"), 0);
    // With nothing loaded, a request to show is dropped without an overlay or an event.
    h.event("showInterstitial", JavaType::Void);
    h.event("showRewardedVideo", JavaType::Void);
    EXPECT_FALSE(h.plugin->ads().overlay());
    h.run(0.5f);
    EXPECT_TRUE(h.takeArgs("onAdEvent").empty());
}

TEST(DesktopAds, SwitchingAdsOffAnswersTheGivenHandlerAndIsRemembered) {
    DesktopPluginHarness h(kReadyAds);
    h.receiver("QuorEvents");
    // Asked for before the banner has loaded; the wish is kept and the banner shows once it is
    // ready.
    h.event("setBannerVisible", JavaType::Void, {JavaValue::ofBoolean(true)});
    h.run(1.0f);
    EXPECT_TRUE(h.plugin->ads().bannerShown());
    EXPECT_TRUE(h.ask("isInterstitialReady"));
    h.event("disableAd", JavaType::Void, {str("QuorEvents"), str("AdDisabledMessageHandler")});
    // The switch works at once: readiness, banner and its size change before the handler gets its
    // answer on the next frame.
    EXPECT_TRUE(h.ask("isAdDisabled"));
    EXPECT_FALSE(h.ask("isInterstitialReady"));
    EXPECT_FALSE(h.plugin->ads().bannerShown());
    EXPECT_EQ(h.askInt("getBannerWidth"), 0);
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "AdDisabledMessageHandler", "success"}}));

    // The disabled state must come back from what was stored. The receiver is set up again
    // afterwards, before a new answer is expected.
    h.restart();
    EXPECT_TRUE(h.ask("isAdDisabled"));
    h.receiver("QuorEvents");
    h.event("enableAd", JavaType::Void, {str("QuorEvents"), str("AdEnabledMessageHandler")});
    EXPECT_FALSE(h.ask("isAdDisabled"));
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "AdEnabledMessageHandler", "success"}}));
}

TEST(DesktopAds, AScriptedSwitchFailureChangesNothing) {
    DesktopPluginHarness h(R"({"ads": {"switchResult": "fail"}})");
    h.receiver("QuorEvents");
    h.event("disableAd", JavaType::Void, {str("QuorEvents"), str("AdDisabledMessageHandler")});
    // The scripted failure leaves ads on, yet the handler is still answered, with fail in place of
    // success.
    EXPECT_FALSE(h.ask("isAdDisabled"));
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "AdDisabledMessageHandler", "fail"}}));
}

TEST(DesktopAds, CrossClicksGoToTheObjectsThatEnabledThem) {
    DesktopPluginHarness h(kReadyAds);
    // False while no object has enabled the cross, so the caller can tell that nobody was told.
    EXPECT_FALSE(h.plugin->ads().clickCross());
    h.receiver("QuorEvents");
    h.event("enableCross", JavaType::Void, {str("QuorEvents"), str("onCrossClicked")});
    // The same object and method again adds no second entry: one click gives one message.
    h.event("enableCross", JavaType::Void, {str("QuorEvents"), str("onCrossClicked")});
    EXPECT_TRUE(h.plugin->ads().clickCross());
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "onCrossClicked", ""}}));
}

}  // namespace
}  // namespace bs::test
