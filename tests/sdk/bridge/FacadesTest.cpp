/*
 * Checks the facades in both directions: calls going down to the Java plugin and events coming
 * back up. The fixture tests call facade operations and compare the answers and the recorded
 * plugin calls or logged errors, with the plugin scripted to answer or to throw. The last test
 * needs no plugin: it subscribes to the facade events, calls the raisers directly and compares
 * what was heard. Those events outlive a test, so resetFacades must clear the subscriptions before
 * the locals they capture go away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "FacadeTestSupport.h"
#include "support/TestWorld.h"

namespace {

using bs::test::RecordedArg;
using bs::test::RecordedCall;
using facadetest::FacadeTest;
using namespace QuorEvents;

// Expected record of one plugin call, with the class name filled in. Leaving args out means the
// call must have had no arguments, not that they are ignored.
RecordedCall call(std::string method, std::vector<RecordedArg> args = {}) {
    return {"com.kelvo.events.Event", std::move(method), std::move(args)};
}

// Turns a bool answer into text so that it fits the string-returning run of a case.
std::string b(bool v) { return v ? "True" : "False"; }

// Each facade operation, the Java call it ends in and what it answers when the plugin says `script`.
TEST_F(FacadeTest, EachOperationReachesItsPluginMethod) {
    // The facade calls below are given no object name, yet this string is expected as the first
    // argument of some plugin calls. It equals the currentObjectName that SetUp assigns, so the
    // two have to change together.
    const RecordedArg obj = RecordedArg::string("QuorEvents");
    // run gives the answer as text whatever the facade returns, and calls lists the plugin calls
    // expected, in order. An empty calls list is a check too: the operation must not reach the
    // plugin at all.
    struct Case {
        const char* name;
        std::function<std::string()> run;
        std::vector<RecordedCall> calls;
        // Empty means that nothing is scripted for the case. A case with an answer but no script,
        // such as Policy.IsPolicyShown, has to write "" here to get to the next field.
        const char* script = "";
        const char* answer = "";
    };
    const Case cases[] = {
        {"Ad.EnableCross", [] { Ad::EnableCross(); return std::string(); },
         {call("enableCross", {obj, RecordedArg::string("onCrossClicked")})}},
        {"Banner.DisableAd", [] { Ad::Banner::DisableAd(); return std::string(); },
         {call("disableAd", {obj, RecordedArg::string("AdDisabledMessageHandler")})}},
        {"Banner.EnableAd", [] { Ad::Banner::EnableAd(); return std::string(); },
         {call("enableAd", {obj, RecordedArg::string("AdEnabledMessageHandler")})}},
        {"Banner.IsAdDisabled", [] { return b(Ad::Banner::IsAdDisabled()); }, {call("isAdDisabled")}, "true", "True"},
        {"Banner.SetBannerVisible", [] { Ad::Banner::SetBannerVisible(false); return std::string(); },
         {call("setBannerVisible", {RecordedArg::boolean(false)})}},
        {"Interstitial.Show", [] { Ad::Interstitial::Show(); return std::string(); }, {call("showInterstitial")}},
        {"Interstitial.IsReady", [] { return b(Ad::Interstitial::IsReady()); }, {call("isInterstitialReady")}, "true",
         "True"},
        {"Interstitial.IsCommercialReady", [] { return b(Ad::Interstitial::IsCommercialReady()); },
         {call("isCommercialInterstitialReady")}, "true", "True"},
        {"Interstitial.setInterstitialDelay", [] { return b(Ad::Interstitial::setInterstitialDelay(30)); },
         {call("setInterstitialDelay", {RecordedArg::integer(30)})}, "true", "True"},
        {"Interstitial.getCurrentInterstitialDelay",
         [] { return std::to_string(Ad::Interstitial::getCurrentInterstitialDelay()); },
         {call("getCurrentInterstitialDelay")}, "30", "30"},
        {"Interstitial.TimeAfterInterstitial", [] { return std::to_string(Ad::Interstitial::TimeAfterInterstitial()); },
         {call("timeAfterInterstitial")}, "12", "12"},
        {"RewardedVideo.Show", [] { Ad::RewardedVideo::Show(); return std::string(); }, {call("showRewardedVideo")}},
        {"RewardedVideo.IsReady", [] { return b(Ad::RewardedVideo::IsReady()); }, {call("isRewardedVideoReady")},
         "true", "True"},
        {"Policy.IsReady", [] { return b(Policy::IsReady()); }, {call("isPolicyReady")}, "true", "True"},
        {"Policy.ShowPolicyContent", [] { Policy::ShowPolicyContent(); return std::string(); },
         {call("showPolicyContent")}},
        {"Policy.ShowRegisterPolicyContent", [] { Policy::ShowRegisterPolicyContent(); return std::string(); },
         {call("showRegisterPolicyContent")}},
        {"Policy.GetPrivacyUrl", [] { return Policy::GetPrivacyUrl(); }, {call("getPrivacyUrl")}, "https://p", "https://p"},
        {"Policy.GetEulaUrl", [] { return Policy::GetEulaUrl(); }, {call("getEulaUrl")}, "https://e", "https://e"},
        {"Policy.GetTosUrl", [] { return Policy::GetTosUrl(); }, {call("getTosUrl")}, "https://t", "https://t"},
        {"Policy.GetRegisterText", [] { return Policy::GetRegisterText(); }, {call("getRegisterText")}, "Register",
         "Register"},
        {"Policy.StartGDPR", [] { Policy::StartGDPR(); return std::string(); }, {}},
        {"Policy.IsPolicyShown", [] { return b(Policy::IsPolicyShown()); }, {}, "", "False"},
        {"Policy.IsBasePolicyRequired", [] { return b(Policy::IsBasePolicyRequired()); }, {}, "", "False"},
        {"Policy.IsRegisterPolicyRequired", [] { return b(Policy::IsRegisterPolicyRequired()); }, {}, "", "False"},
        {"Policy.IsBasePolicyAccepted", [] { return b(Policy::IsBasePolicyAccepted()); }, {}, "", "False"},
        {"Policy.IsRegisterPolicyAccepted", [] { return b(Policy::IsRegisterPolicyAccepted()); }, {}, "", "False"},
        {"Policy.IsRegisterPolicyRevoked", [] { return b(Policy::IsRegisterPolicyRevoked()); }, {}, "", "False"},
        {"Policy.GetPolicyError", [] { return Policy::GetPolicyError(); }, {}},
        {"Internet.CheckInternetAccess()", [] { Internet::CheckInternetAccess(); return std::string(); },
         {call("checkInternetAccess", {RecordedArg::string("")})}},
        {"Internet.CheckInternetAccess(url)",
         [] { Internet::CheckInternetAccess("https://example.org"); return std::string(); },
         {call("checkInternetAccess", {RecordedArg::string("https://example.org")})}},
        {"Internet.StartInternetChecking()", [] { Internet::StartInternetChecking(); return std::string(); },
         {call("startInternetChecking", {RecordedArg::string(""), RecordedArg::integer(5)})}},
        {"Internet.StartInternetChecking(url, 9)",
         [] { Internet::StartInternetChecking("https://x", 9); return std::string(); },
         {call("startInternetChecking", {RecordedArg::string("https://x"), RecordedArg::integer(9)})}},
        {"Internet.StopInternetChecking", [] { Internet::StopInternetChecking(); return std::string(); },
         {call("stopInternetChecking")}},
        {"Sharing.GetSocialNetworks",
         [] {
             std::string joined;
             // A separator after each name shows the list's order and element boundaries in one
             // string: the three scripted names become "facebook;vk;ok;", while an empty list
             // would give "".
             for (const std::string& n : Sharing::GetSocialNetworks()) joined += n + ";";
             return joined;
         },
         {call("getSocialNetworks")}, R"(["facebook","vk","ok"])", "facebook;vk;ok;"},
        {"Sharing.Share", [] { Sharing::Share("vk", {{"title", "Broadside"}, {"score", "250"}}); return std::string(); },
         {call("share", {RecordedArg::string("vk"), RecordedArg::map({{"score", "250"}, {"title", "Broadside"}})})}},
    };
    // The plugin class is found by the first call in practice (listener registration).
    NativeBridge::RemoveInterstitialListener();
    // The call above is recorded like any other; its record is dropped here so that it can't count
    // towards the first case.
    takeCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset plugin, so its result doesn't depend on the scripts or
        // calls of the cases before it.
        bs::test::resetPlugin(*rt);
        // Comes after the reset so that the script in force is this case's own. The scripted
        // method is taken from the first expected call, so a case with a script must list at least
        // one call; with an empty list at(0) would throw.
        if (*c.script != '\0') bs::test::scriptResult(*rt, "com.kelvo.events.Event", c.calls.at(0).method, c.script);
        // In place before the operation runs and gone at the end of the iteration; its content is
        // not checked here.
        bs::test::LogCapture quiet;
        // Runs the operation, so it has to come before the calls are taken. The left side is a
        // std::string, so the comparison is by content and not by pointer.
        EXPECT_EQ(c.run(), c.answer);
        // Compares the whole list: a missing, extra or reordered call fails, and so does a wrong
        // argument.
        EXPECT_EQ(takeCalls(), c.calls);
    }
}

TEST_F(FacadeTest, OnAndroidThePolicyStateIsFalseWhateverThePluginHolds) {
    // The plugin is given a positive answer for the one policy question that does reach it, so the
    // False answers below can't be put down to a plugin that says no to everything.
    bs::test::scriptResult(*rt, "com.kelvo.events.Event", "isPolicyReady", "true");
    bs::test::LogCapture log;
    EXPECT_TRUE(Policy::IsReady());
    EXPECT_FALSE(Policy::IsPolicyShown());
    EXPECT_FALSE(Policy::IsBasePolicyAccepted());
    EXPECT_EQ(Policy::GetPolicyError(), "");
    // Four queries were made but only IsReady may leave a call, which shows that the other three
    // were answered without asking the plugin.
    EXPECT_EQ(takeCalls(), (std::vector<RecordedCall>{call("isPolicyReady")}));
}

// A throwing plugin must not let an exception out of the facades: each query gives false, 0, an
// empty string or an empty list, and the failure shows up in the error log.
TEST_F(FacadeTest, QueriesAnswerTheFailureResultWhenThePluginFails) {
    // getBannerHeight is in the list although no check below asks for the height, because the
    // width query calls it too and the error count relies on both calls failing.
    for (const char* method : {"isInterstitialReady", "getBannerWidth", "getBannerHeight", "getPrivacyUrl",
                               "getSocialNetworks", "isRewardedVideoReady"}) {
        bs::test::scriptThrow(*rt, "com.kelvo.events.Event", method, "down");
    }
    // Created before the queries, since the last check counts the errors they log.
    bs::test::LogCapture log;
    EXPECT_FALSE(Ad::Interstitial::IsReady());
    EXPECT_FALSE(Ad::RewardedVideo::IsReady());
    EXPECT_EQ(Ad::Banner::GetBannerWidth(), 0);
    EXPECT_EQ(Policy::GetPrivacyUrl(), "");
    // The failed call leaves no JSON text to read names from, and the facade must turn that into
    // an empty list.
    EXPECT_TRUE(Sharing::GetSocialNetworks().empty());
    // GetBannerWidth asks for the width and then the height.
    EXPECT_EQ(log.errors().size(), 6u);
}

// The raisers the SDK core calls for the plugin's answers: each raises its own event only.
TEST(FacadeRaisers, EachRaiserRaisesItsOwnEvent) {
    // Drops subscriptions left by earlier tests. This test doesn't use the fixture, so nothing
    // else does it.
    facadetest::resetFacades();
    std::vector<std::string> heard;
    // Only the address matters: it identifies the subscriber, and the value is not read.
    const int owner = 0;
    // The handler holds name by copy because the parameter is gone once listen returns, but heard
    // by reference so that all handlers write to one list. heard must therefore live until the
    // subscriptions are cleared.
    auto listen = [&](bs::Event<>& e, std::string name) { e.subscribe(&owner, 0, [&heard, name] { heard.push_back(name); }); };
    // For events with a text argument: the argument is added in brackets, so a raiser that fires
    // the right event with the wrong text is caught. "gdpr" on P.Accepted is heard as
    // "P.Accepted(gdpr)".
    auto listenText = [&](bs::Event<const std::string&>& e, std::string name) {
        e.subscribe(&owner, 0, [&heard, name](const std::string& t) { heard.push_back(name + "(" + t + ")"); });
    };
    auto listenBool = [&](bs::Event<bool>& e, std::string name) {
        e.subscribe(&owner, 0, [&heard, name](bool v) { heard.push_back(name + "(" + (v ? "true" : "false") + ")"); });
    };
    listen(Ad::Unknown, "Ad.Unknown");
    listen(Ad::CrossClicked, "Ad.CrossClicked");
    listenBool(Ad::FinishDisableAd, "Ad.FinishDisableAd");
    listenBool(Ad::FinishEnableAd, "Ad.FinishEnableAd");
    listen(Ad::Interstitial::Ready, "I.Ready");
    listen(Ad::Interstitial::CommercialReady, "I.CommercialReady");
    listen(Ad::Interstitial::Impression, "I.Impression");
    listen(Ad::Interstitial::Closed, "I.Closed");
    listen(Ad::Interstitial::Unknown, "I.Unknown");
    listen(Ad::RewardedVideo::Ready, "R.Ready");
    listen(Ad::RewardedVideo::Impression, "R.Impression");
    // The one event here with an int argument, so it is subscribed in place and not through a
    // helper.
    Ad::RewardedVideo::Success.subscribe(&owner, 0, [&heard](int r) { heard.push_back("R.Success(" + std::to_string(r) + ")"); });
    listen(Ad::RewardedVideo::Closed, "R.Closed");
    listen(Ad::RewardedVideo::Unknown, "R.Unknown");
    listen(Policy::Ready, "P.Ready");
    listen(Policy::Shown, "P.Shown");
    listenText(Policy::Error, "P.Error");
    listenText(Policy::Accepted, "P.Accepted");
    listenText(Policy::Revoked, "P.Revoked");
    listen(Policy::Unknown, "P.Unknown");
    listen(Internet::Succeeded, "N.Succeeded");
    listen(Internet::NotEstablished, "N.NotEstablished");
    listen(Sharing::Completed, "S.Completed");
    listen(Sharing::Canceled, "S.Canceled");
    listenText(Sharing::Error, "S.Error");

    // Each raiser is paired with the single entry it must leave in heard. Success is raised with 0
    // and -3 to show that zero and negative amounts still raise the event and arrive unchanged,
    // and the quotes around the sharing error must survive as well.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { Ad::OnAdUnknownEvent(); }, "Ad.Unknown"},
        {[] { Ad::OnCrossClicked(); }, "Ad.CrossClicked"},
        {[] { Ad::OnFinishDisableAd(false); }, "Ad.FinishDisableAd(false)"},
        {[] { Ad::OnFinishEnableAd(true); }, "Ad.FinishEnableAd(true)"},
        {[] { Ad::Interstitial::OnReadyEvent(); }, "I.Ready"},
        {[] { Ad::Interstitial::OnCommercialReady(); }, "I.CommercialReady"},
        {[] { Ad::Interstitial::OnImpressionEvent(); }, "I.Impression"},
        {[] { Ad::Interstitial::OnClosedEvent(); }, "I.Closed"},
        {[] { Ad::Interstitial::OnUnknownEvent(); }, "I.Unknown"},
        {[] { Ad::RewardedVideo::OnReadyEvent(); }, "R.Ready"},
        {[] { Ad::RewardedVideo::OnImpressionEvent(); }, "R.Impression"},
        {[] { Ad::RewardedVideo::OnSuccessEvent(0); }, "R.Success(0)"},
        {[] { Ad::RewardedVideo::OnSuccessEvent(-3); }, "R.Success(-3)"},
        {[] { Ad::RewardedVideo::OnClosedEvent(); }, "R.Closed"},
        {[] { Ad::RewardedVideo::OnUnknownEvent(); }, "R.Unknown"},
        {[] { Policy::OnReadyEvent(); }, "P.Ready"},
        {[] { Policy::OnShownEvent(); }, "P.Shown"},
        {[] { Policy::OnErrorEvent("none"); }, "P.Error(none)"},
        {[] { Policy::OnAcceptedEvent("gdpr"); }, "P.Accepted(gdpr)"},
        {[] { Policy::OnRevokedEvent("register"); }, "P.Revoked(register)"},
        {[] { Policy::OnUnknownEvent(); }, "P.Unknown"},
        {[] { Internet::OnSucceededEvent(); }, "N.Succeeded"},
        {[] { Internet::OnNotEstablishedEvent(); }, "N.NotEstablished"},
        {[] { Sharing::OnCompletedEvent(); }, "S.Completed"},
        {[] { Sharing::OnCaneledEvent(); }, "S.Canceled"},
        {[] { Sharing::OnErrorEvent("\"no network\""); }, "S.Error(\"no network\")"},
    };
    for (const auto& [raise, expected] : cases) {
        // Without this, entries from earlier raisers would pile up and the one-element comparison
        // would fail from the second case on.
        heard.clear();
        raise();
        // All events are being listened to at this point, so comparing the full list also catches
        // a raiser that fires a second event or fires its own twice.
        EXPECT_EQ(heard, std::vector<std::string>{expected});
    }

    // Ends the subscriptions while heard and owner still exist; left in place, the handlers would
    // keep a dangling reference to heard after the test returns. The checks above are EXPECT, not
    // ASSERT, so a failed one doesn't skip this step.
    facadetest::resetFacades();
    heard.clear();
    // expected goes unused in this round: the raisers run again only to show that they work
    // without subscribers and that the reset removed every handler.
    for (const auto& [raise, expected] : cases) raise();
    EXPECT_TRUE(heard.empty()) << "raisers with no subscribers do nothing";
}

}  // namespace
