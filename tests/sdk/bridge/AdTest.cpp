/*
 * Checks the Ad facade: cross-promotion clicks and their lock, the fallbacks for banner sizes, the
 * pending state of switching ads off, and rewarded video payouts. Some tests call the facade's
 * handlers directly and compare the recorded plugin calls; others start a whole QuorEventsWorld,
 * where the plugin's answer travels as a message to the core and takes effect when the world
 * steps. Ad keeps its flags and events in static members, so what one test leaves behind is
 * visible to the next unless it is reset. Subscriptions are keyed by the address of a local owner
 * variable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>

#include "FacadeTestSupport.h"
#include "QuorEventsTestWorld.h"
#include "platform/java/InProcessJavaRuntime.h"
#include "support/TestWorld.h"

namespace {

using bs::test::RecordedArg;
using bs::test::RecordedCall;
using facadetest::FacadeTest;
using QuorEvents::Ad;
using QuorEvents::NativeBridge;

// Builds the expected record of a call on the plugin class, to be compared with what takeCalls()
// returns.
RecordedCall call(std::string method, std::vector<RecordedArg> args = {}) {
    return {"com.kelvo.events.Event", std::move(method), std::move(args)};
}

// Counts the CrossClicked events raised while the actions run. It unsubscribes before returning,
// because the handler holds a reference to the local counter and would otherwise outlive it.
int countCrossClicks(const std::function<void()>& actions) {
    int clicks = 0;
    const int owner = 0;
    Ad::CrossClicked.subscribe(&owner, 0, [&clicks] { ++clicks; });
    actions();
    Ad::CrossClicked.unsubscribe(&owner, 0);
    return clicks;
}

TEST_F(FacadeTest, EnableCrossBeforeTheCoreHasItsNameWaitsForPluginLoading) {
    // With no object name there is nobody the plugin could answer, so EnableCross() only notes the
    // request and the lock in two flags.
    QuorEvents::QuorEvents::currentObjectName.clear();
    Ad::EnableCross(true);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(Ad::enableCrossRequired);
    EXPECT_TRUE(Ad::crossLockRequired);

    QuorEvents::QuorEvents::currentObjectName = "QuorEvents";
    // Drops both flags of the first half, so the checks below show what the second EnableCross()
    // does by itself.
    Ad::reset();
    Ad::EnableCross();
    EXPECT_FALSE(Ad::enableCrossRequired);
    EXPECT_FALSE(Ad::crossLockRequired);
    // The two arguments tell the plugin where to report a click: the object's name and the method
    // to call on it.
    EXPECT_EQ(takeCalls(), (std::vector<RecordedCall>{call(
                               "enableCross", {RecordedArg::string("QuorEvents"), RecordedArg::string("onCrossClicked")})}));
}

// With the lock on, a click closes it behind itself, and later clicks are swallowed until
// UnlockCross() or a finished switch-off opens it again. Two clicks, an unlock and two more clicks
// therefore give 1 + 0 + 1 + 0 = 2 events.
TEST(AdCross, TheLockPassesOnlyTheFirstClickUntilItIsReleased) {
    struct Case {
        const char* name;
        bool lockRequired;
        std::function<void()> actions;
        int clicks;
    };
    const Case cases[] = {
        {"no lock: every click", false, [] { Ad::OnCrossClicked(); Ad::OnCrossClicked(); Ad::OnCrossClicked(); }, 3},
        {"lock: one of two", true, [] { Ad::OnCrossClicked(); Ad::OnCrossClicked(); }, 1},
        {"unlock lets the next one through", true,
         [] { Ad::OnCrossClicked(); Ad::OnCrossClicked(); Ad::UnlockCross(); Ad::OnCrossClicked(); Ad::OnCrossClicked(); }, 2},
        {"a finished switch-off releases it", true,
         [] { Ad::OnCrossClicked(); Ad::OnFinishDisableAd(true); Ad::OnCrossClicked(); }, 2},
        {"a finished switch-on does not", true, [] { Ad::OnCrossClicked(); Ad::OnFinishEnableAd(true); Ad::OnCrossClicked(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lock is static, so each case starts from a reset; a lock closed by the case before
        // would swallow its first click. EnableCross() has to come after the reset, which would
        // undo it.
        facadetest::resetFacades();
        // Without a name EnableCross() sets its flags and sends nothing, so the case needs no
        // plugin.
        QuorEvents::QuorEvents::currentObjectName.clear();
        Ad::EnableCross(c.lockRequired);
        EXPECT_EQ(countCrossClicks(c.actions), c.clicks);
    }
    // Leaves no lock behind for tests that run later in the same process.
    facadetest::resetFacades();
}

TEST(AdCross, ACrossClickIsLoggedWhenTheCoreIsInDebugMode) {
    sdktest::QuorEventsWorld w;
    sdktest::Core& core = w.start();
    ASSERT_EQ(sdktest::Core::Instance.get(), &core);
    Ad::OnCrossClicked();
    // Searched without the "QuorEvents: " prefix, so the line would be found here in either form.
    EXPECT_FALSE(w.log.contains("Cross clicked event handled"));
    core.DebugMode = true;
    Ad::OnCrossClicked();
    EXPECT_TRUE(w.log.contains("QuorEvents: Cross clicked event handled"));
}

// The plugin's banner size answers come in order from a queue.
class BannerSizeTest : public testing::Test {
protected:
    void SetUp() override {
        // Each stub takes no arguments and returns an int, as the signature "()I" says, and draws
        // its answer from the queue of its own dimension.
        runtime.defineClass(QuorEvents::AndroidBridge::PLUGIN_CLASS)
            .addStatic("getBannerWidth", "()I", [this](std::span<const bs::JavaValue>) { return next(widths, "w"); })
            .addStatic("getBannerHeight", "()I", [this](std::span<const bs::JavaValue>) { return next(heights, "h"); });
        bs::JavaRuntime::setCurrent(&runtime);
        // install() hands back the bridge that was in place, which is kept so that TearDown() can
        // restore it.
        previous = NativeBridge::install(std::make_unique<QuorEvents::AndroidBridge>());
    }
    // Both globals are put back here, while the runtime still exists: it is a member of the
    // fixture and dies with it.
    void TearDown() override {
        NativeBridge::install(std::move(previous));
        bs::JavaRuntime::setCurrent(nullptr);
    }

    // Notes which size was asked for, then gives the next answer. An empty queue answers 0, the
    // value that sets off the fallbacks, so a query too many shows up in the asked string and not
    // as a crash.
    bs::JavaValue next(std::deque<int>& answers, const char* what) {
        asked += what;
        int v = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
        return bs::JavaValue::ofInt(v);
    }

    bs::InProcessJavaRuntime runtime;
    std::unique_ptr<QuorEvents::INativeBridge> previous;
    std::deque<int> widths, heights;
    std::string asked;
};

// A width of 0 is replaced by the height, and a height of 0 is asked for a second time. The two
// rules do not add up: with both at 0 the width query asks "wh" and stops. With heights 0, 0, 70
// the second 0 is final and the 70 stays in the queue.
TEST_F(BannerSizeTest, AZeroAnswerFallsBackAsTheBannerRulesSay) {
    struct Case {
        const char* name;
        std::deque<int> widths, heights;
        int (*query)();
        int answer;
        const char* asked;
    };
    const Case cases[] = {
        {"width", {320}, {50}, Ad::Banner::GetBannerWidth, 320, "w"},
        {"width 0 gives the height", {0}, {50}, Ad::Banner::GetBannerWidth, 50, "wh"},
        {"width and height 0", {0}, {0}, Ad::Banner::GetBannerWidth, 0, "wh"},
        {"height", {}, {50}, Ad::Banner::GetBannerHeight, 50, "h"},
        {"height 0 is asked once more", {}, {0, 90}, Ad::Banner::GetBannerHeight, 90, "hh"},
        {"height 0 twice", {}, {0, 0, 70}, Ad::Banner::GetBannerHeight, 0, "hh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widths = c.widths;
        heights = c.heights;
        asked.clear();
        EXPECT_EQ(c.query(), c.answer);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(FacadeTest, ASwitchOffIsInProgressUntilItsFinishHasBeenRaised) {
    std::vector<std::string> seen;
    const int owner = 0;
    // Reads the flag from inside the event, which shows whether it is cleared before or after the
    // subscribers have run.
    Ad::FinishDisableAd.subscribe(&owner, 0, [&seen](bool success) {
        seen.push_back(std::string(success ? "success" : "failure") +
                       (Ad::disablingAdsIsInProgress ? " while in progress" : " after"));
    });
    Ad::Banner::DisableAd();
    EXPECT_TRUE(Ad::disablingAdsIsInProgress);
    EXPECT_EQ(takeCalls(), (std::vector<RecordedCall>{call(
                               "disableAd", {RecordedArg::string("QuorEvents"), RecordedArg::string("AdDisabledMessageHandler")})}));

    // Failure ends the pending state just as success does; the subscriber learns which it was from
    // the argument.
    Ad::OnFinishDisableAd(false);
    EXPECT_FALSE(Ad::disablingAdsIsInProgress);
    EXPECT_EQ(seen, std::vector<std::string>{"failure while in progress"});
}

// The exception reaches the caller of OnFinishDisableAd(), yet the flag must be cleared on the way
// out, or the switch-off would look pending for good.
TEST_F(FacadeTest, ASubscriberThatThrowsDoesNotLeaveTheSwitchOffPending) {
    const int owner = 0;
    Ad::FinishDisableAd.subscribe(&owner, 0, [](bool) { throw std::runtime_error("screen gone"); });
    Ad::Banner::DisableAd();
    EXPECT_THROW(Ad::OnFinishDisableAd(true), std::runtime_error);
    EXPECT_FALSE(Ad::disablingAdsIsInProgress);
}

// Through the plugin: the answer to "disableAd" comes back as a plugin message to the core.
TEST(AdThroughThePlugin, AFailedSwitchOffIsReportedAndNoLongerPending) {
    sdktest::QuorEventsWorld w;
    w.start();
    std::vector<bool> finished;
    const int owner = 0;
    Ad::FinishDisableAd.subscribe(&owner, 0, [&finished](bool s) { finished.push_back(s); });
    // Makes the plugin answer "disableAd" with the message "fail" to the core's handler.
    bs::test::scriptMessage(w.runtime(), "disableAd", "AdDisabledMessageHandler", "fail");

    Ad::Banner::DisableAd();
    // The answer has not been delivered yet; that takes the step below.
    EXPECT_TRUE(Ad::disablingAdsIsInProgress);
    w.world.step();

    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(Ad::disablingAdsIsInProgress);
}

// There is no timeout within the two seconds played: the flag stays set and no finish is raised. A
// time scale of 1 shows that waiting for the plugin does not pause the game.
TEST(AdThroughThePlugin, APluginThatNeverAnswersLeavesTheSwitchOffPendingAndTheGameRunning) {
    sdktest::QuorEventsWorld w;
    w.start();
    int finished = 0;
    const int owner = 0;
    Ad::FinishDisableAd.subscribe(&owner, 0, [&finished](bool) { ++finished; });

    Ad::Banner::DisableAd();
    w.world.runSeconds(2);

    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Ad::disablingAdsIsInProgress);
    EXPECT_EQ(bs::Time::timeScale(), 1.f);
}

// The request made before start() is only remembered. During start() it must go out ahead of the
// ad listener's registration, hence the comparison of positions in the call list.
TEST(AdThroughThePlugin, CrossPromotionAskedForBeforeStartIsEnabledDuringPluginLoading) {
    sdktest::QuorEventsWorld w;
    Ad::EnableCross(true);
    EXPECT_TRUE(w.takeCalls().empty());
    w.start();
    const auto methods = sdktest::methodsOf(w.takeCalls());
    const auto cross = std::find(methods.begin(), methods.end(), "enableCross");
    const auto listener = std::find(methods.begin(), methods.end(), "addAdListener");
    ASSERT_NE(cross, methods.end());
    EXPECT_LT(cross, listener);
}

// A reward of zero, one that is no number and a missing data block each raise Success with 0. The
// event must not be dropped, since a subscriber may be waiting for it to go on.
TEST(AdThroughThePlugin, ARewardedSuccessWithoutAReadableRewardStillPaysZero) {
    sdktest::QuorEventsWorld w;
    w.start();
    std::vector<int> rewards;
    const int owner = 0;
    Ad::RewardedVideo::Success.subscribe(&owner, 0, [&rewards](int r) { rewards.push_back(r); });
    for (const char* message : {R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":0}})",
                                R"({"bannerType":"rewardedVideo","event":"success","data":{"reward":"lots"}})",
                                R"({"bannerType":"rewardedVideo","event":"success"})"}) {
        w.world.engine().postMessage("QuorEvents", "onAdEvent", message);
    }
    w.world.step();
    EXPECT_EQ(rewards, (std::vector<int>{0, 0, 0}));
}

}  // namespace
