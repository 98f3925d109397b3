/*
 * Checks the way back from the plugin: a named message with a text argument is posted to the SDK
 * object, waits for the next frame, and ends in typed events and log lines. EventRecorder
 * subscribes to the events and writes each down as a label, so results compare as lists of
 * strings. A large table covers the handlers with good, odd and broken input, in debug mode and
 * out of it. Further tests cover repeated answers, replies scripted into the Java runtime, and
 * messages posted from other threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/bridge/QuorEventsTestWorld.h"

namespace {

using namespace sdktest;
using QuorEvents::Ad;
using QuorEvents::Internet;
using QuorEvents::Policy;
using QuorEvents::Sharing;

// Every event a plugin message can end in, written down as it is raised.
class EventRecorder {
public:
    // The labels include the argument, so a success event with reward 5 is seen as
    // "Rewarded.Success(5)" and a wrong value fails the plain string comparison. An event that
    // should not have been raised shows up as an extra entry.
    EventRecorder() {
        on(Ad::Unknown, "Ad.Unknown");
        on(Ad::CrossClicked, "Ad.CrossClicked");
        onArg(Ad::FinishDisableAd, [this](bool ok) { add("Ad.FinishDisableAd(" + yesNo(ok) + ")"); });
        onArg(Ad::FinishEnableAd, [this](bool ok) { add("Ad.FinishEnableAd(" + yesNo(ok) + ")"); });
        on(Ad::Interstitial::Ready, "Interstitial.Ready");
        on(Ad::Interstitial::CommercialReady, "Interstitial.CommercialReady");
        on(Ad::Interstitial::Impression, "Interstitial.Impression");
        on(Ad::Interstitial::Closed, "Interstitial.Closed");
        on(Ad::Interstitial::Unknown, "Interstitial.Unknown");
        on(Ad::RewardedVideo::Ready, "Rewarded.Ready");
        on(Ad::RewardedVideo::Impression, "Rewarded.Impression");
        onArg(Ad::RewardedVideo::Success,
              [this](int r) { add("Rewarded.Success(" + std::to_string(r) + ")"); });
        on(Ad::RewardedVideo::Closed, "Rewarded.Closed");
        on(Ad::RewardedVideo::Unknown, "Rewarded.Unknown");
        on(Policy::Ready, "Policy.Ready");
        on(Policy::Shown, "Policy.Shown");
        onArg(Policy::Error, [this](const std::string& t) { add("Policy.Error(" + t + ")"); });
        onArg(Policy::Accepted, [this](const std::string& t) { add("Policy.Accepted(" + t + ")"); });
        onArg(Policy::Revoked, [this](const std::string& t) { add("Policy.Revoked(" + t + ")"); });
        on(Internet::Succeeded, "Internet.Succeeded");
        on(Internet::NotEstablished, "Internet.NotEstablished");
        on(Sharing::Completed, "Sharing.Completed");
        on(Sharing::Canceled, "Sharing.Canceled");
        onArg(Sharing::Error, [this](const std::string& t) { add("Sharing.Error(" + t + ")"); });
        on(Core::InterstitialLoadedEvent, "Core.InterstitialLoaded");
        on(Core::InterstitialFailedEvent, "Core.InterstitialFailed");
    }
    // The events are static and outlive the recorder, while their handlers capture `this`. Leaving
    // them here keeps a later event from calling into a destroyed object.
    ~EventRecorder() {
        for (const auto& leave : leave_) leave();
    }
    // The stored handlers point at this one object, so a copy would receive nothing and would
    // unsubscribe the original when destroyed.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Hands over the events since the last call and starts again from empty. The thread ids are
    // not cleared, so threads() covers the recorder's whole life.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(seen_);
        return out;
    }
    const std::vector<std::thread::id>& threads() const { return threads_; }

private:
    static std::string yesNo(bool v) { return v ? "true" : "false"; }
    void on(bs::Event<>& e, std::string label) {
        // The label is captured by value, because the handler runs long after this call returns.
        onArg(e, [this, label] { add(label); });
    }
    // Args comes from the event, so a handler that cannot take its arguments fails to compile.
    template <class... Args, class F>
    void onArg(bs::Event<Args...>& e, F fn) {
        // The pair (this, 0) is the key under which the handler is stored, and the stored leave
        // function uses the same pair. One key is enough because each event is subscribed to once.
        // The event is captured by reference and must outlive the recorder.
        e.subscribe(this, 0, std::function<void(Args...)>(std::move(fn)));
        leave_.push_back([this, &e] { e.unsubscribe(this, 0); });
    }
    void add(std::string what) {
        seen_.push_back(std::move(what));
        // Notes the thread that delivered the event; the threaded test compares it with its own.
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> seen_;
    std::vector<std::thread::id> threads_;
    std::vector<std::function<void()>> leave_;
};

// One message and what it must cause. An empty debugLine or alwaysLine means that the log is not
// checked for it, not that the log must be silent. An empty `events` list, on the other hand, is a
// real expectation that nothing is raised.
struct MessageCase {
    const char* handler;
    std::string argument;
    std::vector<std::string> events;
    std::string debugLine;   // written only in debug mode
    std::string alwaysLine;  // written whatever the mode
};

// Text logged by the share handler when something it needs is absent. The word in the middle
// varies: with no network in the message it is "error", and with one it is the network's JSON
// text, quotes included, so "fb" appears inside two pairs of quotes.
const std::string kShareMissing = "Ненайден \"error\" параметр";

// The rows show how far a broken ad message gets. Once the banner type is read, a missing or
// unknown event ends in that type's own Unknown event, so {"bannerType":"interstitial"} gives
// Interstitial.Unknown. If the type is not a string, is not a handled one, or the text does not
// parse, the result is Ad.Unknown. Text that parses but names an unknown event writes no error
// line that the table asks for.
const std::vector<MessageCase>& messageCases() {
    // Rewards become whole numbers with halves going to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4. Numeric text is accepted, so "7" gives 7. A reward that is absent, is not a number,
    // or does not fit an int, such as 1e12, still raises Success, but with 0 and an error line.
    // The list is built on the first call and then shared.
    static const std::vector<MessageCase> cases = {
        {"onAdEvent",
         R"({"bannerType":"interstitial","event":"ready"})",
         {"Interstitial.Ready"},
         "Interstitial ready event handled",
         ""},
        {"onAdEvent",
         R"({"bannerType":"interstitial","event":"commercialReady"})",
         {"Interstitial.CommercialReady"},
         "Interstitial commercial ready event handled",
         ""},
        {"onAdEvent",
         R"({"bannerType":"interstitial","event":"imp"})",
         {"Interstitial.Impression"},
         "Interstitial impression event handled",
         ""},
        {"onAdEvent",
         R"({"bannerType":"interstitial","event":"closed"})",
         {"Interstitial.Closed"},
         "Interstitial closed event handled",
         ""},
        {"onAdEvent", R"({"bannerType":"interstitial","event":"clicked"})", {"Interstitial.Unknown"}, "", ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"ready"})",
         {"Rewarded.Ready"},
         "Rewarded video ready event handled",
         ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"imp"})",
         {"Rewarded.Impression"},
         "Rewarded video impression event handled",
         ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":5}})",
         {"Rewarded.Success(5)"},
         "Rewarded video success event handled with value: 5",
         ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":2.5}})",
         {"Rewarded.Success(2)"},
         "",
         ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":3.5}})",
         {"Rewarded.Success(4)"},
         "",
         ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":"7"}})",
         {"Rewarded.Success(7)"},
         "",
         ""},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success"})",
         {"Rewarded.Success(0)"},
         "",
         "Error Parse Event. json : {\"bannerType\":\"rewardedVideo\",\"event\":\"success\"}\n"},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":1e12}})",
         {"Rewarded.Success(0)"},
         "",
         "Error Parse Event. json : "},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":"lots"}})",
         {"Rewarded.Success(0)"},
         "",
         "Error Parse Event. json : "},
        {"onAdEvent",
         R"({"bannerType":"rewardedVideo","event":"closed"})",
         {"Rewarded.Closed"},
         "Rewarded video closed event handled",
         ""},
        {"onAdEvent", R"({"bannerType":"rewardedVideo","event":"started"})", {"Rewarded.Unknown"}, "", ""},
        {"onAdEvent", R"({"bannerType":"banner","event":"ready"})", {"Ad.Unknown"}, "", ""},
        {"onAdEvent", "not json", {"Ad.Unknown"}, "", "Error Parse Event. json : not json"},
        {"onAdEvent",
         R"({"bannerType":"interstitial"})",
         {"Interstitial.Unknown"},
         "",
         "Error Parse Event. json : {\"bannerType\":\"interstitial\"}"},
        {"onAdEvent",
         R"({"bannerType":"interstitial","event":"rea)",
         {"Ad.Unknown"},
         "",
         "Error Parse Event. json : "},
        {"onAdEvent",
         R"({"bannerType":5,"event":"ready"})",
         {"Ad.Unknown"},
         "",
         "Error Parse Event. json : "},
        {"onAdEvent", R"(["interstitial","ready"])", {"Ad.Unknown"}, "", "Error Parse Event. json : "},
        {"onAdEvent", "", {"Ad.Unknown"}, "", "Error Parse Event. json : "},
        {"onCrossClicked", "", {"Ad.CrossClicked"}, "", ""},
        {"AdDisabledMessageHandler",
         "SUCCESS",
         {"Ad.FinishDisableAd(true)"},
         "Disable Ads event handled with message: SUCCESS",
         ""},
        {"AdDisabledMessageHandler",
         "ok",
         {"Ad.FinishDisableAd(false)"},
         "Disable Ads event handled with message: ok",
         ""},
        {"AdDisabledMessageHandler", "", {"Ad.FinishDisableAd(false)"}, "", ""},
        {"AdEnabledMessageHandler",
         "success",
         {"Ad.FinishEnableAd(true)"},
         "Enable Ads event handled with message: success",
         ""},
        {"AdEnabledMessageHandler", "success ", {"Ad.FinishEnableAd(false)"}, "", ""},
        {"onPolicyHandler",
         R"({"event":"ready","type":"base"})",
         {"Policy.Ready"},
         "Policy ready event handled",
         ""},
        {"onPolicyHandler",
         R"({"event":"shown","type":"base"})",
         {"Policy.Shown"},
         "Policy shown event handled",
         ""},
        {"onPolicyHandler",
         R"({"event":"error","type":"network"})",
         {"Policy.Error(network)"},
         "Policy error event handled: network",
         ""},
        {"onPolicyHandler",
         R"({"event":"accepted","type":"register"})",
         {"Policy.Accepted(register)"},
         "Policy accepted event handled: register",
         ""},
        {"onPolicyHandler",
         R"({"event":"revoked","type":"register"})",
         {"Policy.Revoked(register)"},
         "Policy revoked event handled: register",
         ""},
        {"onPolicyHandler", R"({"event":"closed","type":"base"})", {}, "", ""},
        {"onPolicyHandler",
         R"({"event":"accepted"})",
         {"Policy.Accepted(none)"},
         "",
         "Error Parse Event. json: {\"event\":\"accepted\"}"},
        {"onPolicyHandler", "{{", {}, "", "Error Parse Event. json: {{"},
        {"onShareHandler", R"({"network":"fb","result":"complete"})", {"Sharing.Completed"}, "", ""},
        {"onShareHandler", R"({"network":"fb","result":"canceled"})", {"Sharing.Canceled"}, "", ""},
        {"onShareHandler",
         R"({"network":"fb","result":"error","errorText":"no account"})",
         {"Sharing.Error(\"no account\")"},
         "",
         ""},
        {"onShareHandler", R"({"result":"error","errorText":5})", {"Sharing.Error(5)"}, "", kShareMissing},
        {"onShareHandler", R"({"network":"fb","result":"error"})", {}, "", "Ненайден \"\"fb\"\" параметр"},
        {"onShareHandler", R"({"network":"vk"})", {}, "", "Ненайден \"\"vk\"\" параметр"},
        {"onShareHandler", "garbage", {}, "", kShareMissing},
        {"onInternetConnection", "true", {"Internet.Succeeded"}, "", ""},
        {"onInternetConnection", "True", {"Internet.NotEstablished"}, "", ""},
        {"onInternetConnection", "", {"Internet.NotEstablished"}, "", ""},
        {"onInterstitialLoaded", "", {"Core.InterstitialLoaded"}, "", ""},
        {"onInterstitialFailed", "", {"Core.InterstitialFailed"}, "", ""},
    };
    // The answer handlers match text differently. The ad switches ignore case, so "SUCCESS"
    // counts, but "success " with its trailing space does not. The internet handler accepts
    // exactly "true", and "True" means not established. A policy message without a type reports
    // "none" and logs an error, while an unknown policy event raises nothing. A share error passes
    // on errorText as JSON, so text keeps its quotes and 5 stays 5.
    return cases;
}

TEST(QuorEventsMessages, EveryHandlerThroughTheEngineInBothModes) {
    for (const bool debug : {false, true}) {
        QuorEventsWorld w;
        Core& core = w.start();
        // Changed after loading, so the handlers have to consult the field when a message arrives.
        core.DebugMode = debug;
        // Declared after the world, so it is destroyed first and unsubscribes while the world
        // still exists.
        EventRecorder events;
        for (const MessageCase& c : messageCases()) {
            SCOPED_TRACE(std::string(c.handler) + " " + c.argument + (debug ? " (debug)" : ""));
            // The rows share one world, so the log is cleared for each; a line from an earlier row
            // could otherwise satisfy this one.
            w.log.clear();
            w.world.engine().postMessage("QuorEvents", c.handler, c.argument);
            EXPECT_TRUE(events.take().empty()) << "delivered in the frame, not when posted";
            w.world.step();
            EXPECT_EQ(events.take(), c.events);
            if (!c.debugLine.empty()) {
                // Checks both directions: the line has to appear in debug mode and has to be
                // absent without it.
                EXPECT_EQ(w.log.contains(c.debugLine), debug);
            }
            if (!c.alwaysLine.empty()) {
                EXPECT_TRUE(w.log.contains(c.alwaysLine));
            }
            // The engine's no-receiver warning begins with this word, so a mistyped or
            // unregistered handler name is caught here.
            EXPECT_FALSE(w.log.contains("SendMessage")) << "every handler is found";
        }
    }
}

TEST(QuorEventsMessages, FailedRewardIsAnErrorLineNamingTheMessage) {
    QuorEventsWorld w;
    w.start();
    w.log.clear();
    w.world.engine().postMessage("QuorEvents", "onAdEvent",
                                 R"({"bannerType":"rewardedVideo","event":"success"})");
    w.world.step();
    // The table looks for text at any log level; here the line has to be an error, and the only
    // one. The size check also protects the access to the first element.
    const std::vector<std::string> errors = w.log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error Parse Event. json : "), std::string::npos);
}

TEST(QuorEventsMessages, UnknownHandlerIsOneWarningAndNothingElse) {
    QuorEventsWorld w;
    w.start();
    EventRecorder events;
    w.log.clear();
    w.world.engine().postMessage("QuorEvents", "onSomethingNew", "{}");
    w.world.step();
    EXPECT_TRUE(events.take().empty());
    EXPECT_TRUE(w.log.contains("SendMessage onSomethingNew has no receiver on QuorEvents"));
}

// Two identical answers are posted, interleaved with two identical ad messages. All four arrive in
// one step in the order of posting, with nothing merged or dropped. The in-progress flag is set by
// DisableAd, and after both answers it is off, so the repeated one does not switch it on again.
TEST(QuorEventsMessages, TheSameAnswerTwiceIsHandledTwice) {
    QuorEventsWorld w;
    w.start();
    EventRecorder events;
    QuorEvents::Ad::Banner::DisableAd();
    EXPECT_TRUE(Ad::disablingAdsIsInProgress);
    for (int i = 0; i < 2; ++i) {
        w.world.engine().postMessage("QuorEvents", "AdDisabledMessageHandler", "success");
        w.world.engine().postMessage("QuorEvents", "onAdEvent",
                                     R"({"bannerType":"interstitial","event":"closed"})");
    }
    w.world.step();
    EXPECT_EQ(events.take(), (std::vector<std::string>{"Ad.FinishDisableAd(true)", "Interstitial.Closed",
                                                       "Ad.FinishDisableAd(true)", "Interstitial.Closed"}));
    EXPECT_FALSE(Ad::disablingAdsIsInProgress);
}

TEST(QuorEventsMessages, ThePluginsOwnAnswersComeBackThroughTheSink) {
    QuorEventsWorld w;
    w.start();
    EventRecorder events;
    // Replies are scripted per plugin method. The single Show call below sets off all three
    // replies scripted for showInterstitial, in the order they were added.
    bs::JavaRuntime& rt = w.runtime();
    // The capital S relies on the handler ignoring case, as this answer has to count as a success.
    bs::test::scriptMessage(rt, "disableAd", "AdDisabledMessageHandler", "Success");
    // A plugin that answers garbage, and answers twice.
    bs::test::scriptMessage(rt, "showInterstitial", "onAdEvent", "{\"bannerType\":");
    bs::test::scriptMessage(rt, "showInterstitial", "onAdEvent",
                            R"({"bannerType":"interstitial","event":"imp"})");
    bs::test::scriptMessage(rt, "showInterstitial", "onAdEvent",
                            R"({"bannerType":"interstitial","event":"imp"})");
    // Removes the registrations made by start, leaving just the two calls under test.
    w.takeCalls();
    Ad::Banner::DisableAd();
    Ad::Interstitial::Show();
    EXPECT_EQ(methodsOf(w.takeCalls()), (std::vector<std::string>{"disableAd", "showInterstitial"}));
    // The plugin has already answered by now, but its replies wait for the frame, so no handler
    // runs inside DisableAd or Show.
    EXPECT_TRUE(events.take().empty());
    w.world.step();
    EXPECT_EQ(events.take(),
              (std::vector<std::string>{"Ad.FinishDisableAd(true)", "Ad.Unknown", "Interstitial.Impression",
                                        "Interstitial.Impression"}));
    // The broken reply costs one Ad.Unknown and an error line; it blocks neither the replies
    // behind it nor the answer to DisableAd.
    EXPECT_FALSE(Ad::disablingAdsIsInProgress);
    EXPECT_TRUE(w.log.contains("Error Parse Event. json : {\"bannerType\":"));
}

// The parameter names the kind of Java runtime that the world is built on.
class QuorEventsThreadedMessages : public testing::TestWithParam<std::string> {};

// Posts two batches of 50 messages from Java threads and delivers them in one step. The handlers
// differ, so the events show which batch came first, and the numbered arguments show the order
// inside the second batch.
TEST_P(QuorEventsThreadedMessages, ArriveOnTheMainThreadInOrder) {
    QuorEventsWorld w(GetParam());
    w.start();
    EventRecorder events;
    w.log.clear();
    constexpr int kCount = 100;
    bs::test::postFromJavaThread(w.runtime(), "QuorEvents", "onInternetConnection", "n", kCount / 2);
    // Waiting here keeps the batches apart. Without it the second could start while the first is
    // still posting, and the mix would be different on each run.
    bs::test::awaitJavaThreads(w.runtime());
    bs::test::postFromJavaThread(w.runtime(), "QuorEvents", "onAdEvent", "m", kCount / 2);
    bs::test::awaitJavaThreads(w.runtime());
    EXPECT_TRUE(events.take().empty()) << "nothing is delivered off the frame";
    w.world.step();
    const std::vector<std::string> seen = events.take();
    // Stops the test if a message was lost, since the loops below index up to kCount - 1.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCount));
    // The argument is never exactly "true", so entries 0 to 49 must be NotEstablished. The second
    // batch is not JSON, so entries 50 to 99 must be Ad.Unknown.
    for (int i = 0; i < kCount / 2; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], "Internet.NotEstablished");
    for (int i = kCount / 2; i < kCount; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], "Ad.Unknown");
    // This thread calls step, so its id proves that no handler ran on the Java thread that posted
    // the message.
    for (std::thread::id id : events.threads()) EXPECT_EQ(id, std::this_thread::get_id());
    // The ad messages carry their index: the log shows them in the order they were sent.
    std::vector<std::string> order;
    // Takes the word after the last space of each matching line, so a line ending in "json : m7"
    // adds "m7" to the list.
    for (const std::string& line : w.log.lines())
        if (line.find("Error Parse Event. json : m") != std::string::npos)
            order.push_back(line.substr(line.rfind(' ') + 1));
    // With 50 lines present, the loop expects m0 to m49 without a gap or a swap.
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kCount / 2));
    for (int i = 0; i < kCount / 2; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], "m" + std::to_string(i));
}

// Runs the threaded test once for each runtime kind that the test support offers, with the kind in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Runtimes, QuorEventsThreadedMessages,
                         testing::ValuesIn(bs::test::javaRuntimeKinds()), bs::test::javaRuntimeTestName);

}  // namespace
