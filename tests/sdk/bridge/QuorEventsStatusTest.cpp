/*
 * Checks the timed status sequence shown at start-up and the questions whether a start or exit
 * popup may be offered. StatusRun listens to the core's two static events and stamps each with
 * game time; a test starts a sequence with SetStatusInside, lets frames run until the end event,
 * then derives step lengths from the announced rates. An interstitial load is simulated by posting
 * the plugin's message through the engine. The popup tests build on the same fixture and depend on
 * the stored LastStartupDay, the static shown and firstShow flags, and the scripted answer to the
 * listener registration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/net/Network.h"
#include "platform/storage/Settings.h"
#include "sdk/bridge/QuorEventsTestWorld.h"

namespace {

using namespace sdktest;

// Injected through localDayOfYear so that results do not depend on the machine's clock; kToday + 1
// serves as another day.
constexpr int kToday = 123;

struct Announcement {
    std::string status;
    float rate;
    float at;  // game time
};

// Runs a status sequence on the core and notes every announcement and the end, in game time.
class StatusRun {
public:
    // Uses its own address as the subscription key, which the destructor needs to remove exactly
    // these handlers.
    explicit StatusRun(QuorEventsWorld& w) : w_(w) {
        Core::ChangeStatus.subscribe(this, 0, [this](std::string s, float rate) {
            announced.push_back({std::move(s), rate, bs::Time::time()});
        });
        Core::EndShowStatus.subscribe(this, 0, [this] {
            ++ends;
            endedAt = bs::Time::time();
        });
    }
    // The events are static and outlive this object, so handlers that captured this must be gone
    // before its members are.
    ~StatusRun() {
        Core::ChangeStatus.unsubscribe(this, 0);
        Core::EndShowStatus.unsubscribe(this, 0);
    }
    // A copy would have no subscriptions of its own, and its destructor would unsubscribe under a
    // different address.
    StatusRun(const StatusRun&) = delete;
    StatusRun& operator=(const StatusRun&) = delete;

    // Stops at the first end event. A test that wants to rule out a second one must run more
    // frames afterwards.
    bool runToEnd(float maxSeconds = 60) {
        return w_.world.runUntil([this] { return ends > 0; }, maxSeconds);
    }

    std::vector<Announcement> announced;
    int ends = 0;
    float endedAt = -1;

private:
    QuorEventsWorld& w_;
};

// The whole step: the smallest multiple of the timer's half second not below d, plus at most one frame
// per half-second wait.
void expectStepLength(float length, float d, float frame) {
    // The small subtraction keeps rounding noise from adding a wait: d = 10.00002 still gives 20
    // waits, while d = 10.2 gives 21, a step of 10.5 s.
    const float waits = std::ceil(d / 0.5f - 1e-4f);
    EXPECT_GE(length, waits * 0.5f - 1e-3f) << "d = " << d;
    // Each wait may overshoot by up to a frame, and one further frame is allowed for the step
    // itself.
    EXPECT_LE(length, waits * 0.5f + (waits + 1) * frame + 1e-3f) << "d = " << d;
}

class QuorEventsStatusTest : public testing::Test {
protected:
    void SetUp() override {
        core = &w.start();
        Core::localDayOfYear = [] { return kToday; };
        w.takeCalls();
    }
    void loadInterstitial() {
        // Addressed by object name, so the core must live on an object called QuorEvents, the
        // default name in start(). The frame that follows lets the message arrive.
        w.world.engine().postMessage("QuorEvents", "onInterstitialLoaded", "");
        w.world.step();
    }
    QuorEventsWorld w;
    Core* core = nullptr;
};

TEST_F(QuorEventsStatusTest, ThreeStatusesWithoutAnInterstitialShareHalfAMinute) {
    StatusRun run(w);
    const float start = bs::Time::time();
    core->SetStatusInside({"Connecting", "Loading", "Almost"}, false);
    ASSERT_TRUE(run.runToEnd());
    // The first status is not announced.
    ASSERT_EQ(run.announced.size(), 2u);
    EXPECT_EQ(run.announced[0].status, "Loading");
    EXPECT_EQ(run.announced[1].status, "Almost");
    // Half a minute divided by three statuses.
    const float a = 10;
    for (const Announcement& n : run.announced) {
        // rate = (a * 0.75) / d with d in [a / 2, a].
        EXPECT_GE(n.rate, 0.75f - 1e-4f);
        EXPECT_LE(n.rate, 1.5f + 1e-4f);
    }
    const float frame = w.world.frameStep();
    // Inverts the rate to recover the planned length: a rate of 1 means d = 7.5 s, which is 15
    // half-second waits. The first step has no announcement, so its length shows up only in the
    // total below.
    expectStepLength(run.announced[1].at - run.announced[0].at, a * 0.75f / run.announced[0].rate, frame);
    expectStepLength(run.endedAt - run.announced[1].at, a * 0.75f / run.announced[1].rate, frame);
    // Three steps of at least a / 2 = 5 s make 15 s, and three of at most 10 s make 30 s; the
    // extra second covers frame overshoot.
    EXPECT_GE(run.endedAt - start, 15.f - 1e-3f);
    EXPECT_LE(run.endedAt - start, 30.f + 1.f);
    EXPECT_EQ(run.ends, 1);
    // The sequence counts as finished, but with no interstitial shown stays false and no day is
    // stored.
    EXPECT_TRUE(Core::firstShow);
    EXPECT_FALSE(Core::shown);
    EXPECT_FALSE(bs::Settings::hasKey("LastStartupDay"));
    EXPECT_EQ(w.takeCalls(), (std::vector<RecordedCall>{eventCall("removeInterstitialListener")}));
}

TEST_F(QuorEventsStatusTest, GameTimeStopsTheSequenceWhilePaused) {
    StatusRun run(w);
    core->SetStatusInside({"One", "Two"}, false);
    bs::Time::setTimeScale(0);
    // Longer than the whole half minute, so a sequence running on real time would have ended by
    // now.
    w.world.runSeconds(40);
    EXPECT_EQ(run.ends, 0);
    EXPECT_TRUE(run.announced.empty());
    bs::Time::setTimeScale(1);
    EXPECT_TRUE(run.runToEnd(31));
    EXPECT_EQ(run.announced.size(), 1u);
}

TEST_F(QuorEventsStatusTest, AnInterstitialEndsTheSequenceWithinHalfASecond) {
    StatusRun run(w);
    core->SetStatusInside({"One", "Two", "Three"}, false);
    // With three statuses the first step lasts at least 5 s, so the load arrives before anything
    // was announced.
    w.world.runSeconds(1);
    loadInterstitial();
    const float loadedAt = bs::Time::time();
    ASSERT_TRUE(run.runToEnd(2));
    // The load is noticed when the current half-second wait runs out; two frames are allowed on
    // top.
    EXPECT_LE(run.endedAt - loadedAt, 0.5f + 2 * w.world.frameStep());
    EXPECT_TRUE(run.announced.empty());
    EXPECT_TRUE(w.log.contains("QuorEvents: interstitialLoadedEvent"));
    EXPECT_EQ(bs::Settings::getInt("LastStartupDay", -1), kToday);
    EXPECT_TRUE(Core::shown);
    EXPECT_TRUE(Core::firstShow);
    // The sequence has left the interstitial events: a later load changes nothing.
    Core::adsLoaded = false;
    loadInterstitial();
    EXPECT_FALSE(Core::adsLoaded);
}

TEST_F(QuorEventsStatusTest, WithProcessTheRemainingStatusesFollowQuickly) {
    StatusRun run(w);
    const float start = bs::Time::time();
    core->SetStatusInside({"One", "Two", "Three", "Four"}, true);
    w.world.runSeconds(1);
    loadInterstitial();
    ASSERT_TRUE(run.runToEnd(20));
    ASSERT_EQ(run.announced.size(), 3u);
    // 30 s over four statuses. After the load each remaining step lasts 2 or 3 s instead, so the
    // rates are 5.625 / 2 = 2.8125 or 5.625 / 3 = 1.875.
    const float a = 7.5f;
    for (std::size_t i = 0; i < run.announced.size(); ++i) {
        const float d = a * 0.75f / run.announced[i].rate;
        EXPECT_TRUE(std::fabs(d - 2) < 1e-3f || std::fabs(d - 3) < 1e-3f) << "step " << i << " d " << d;
        // The last status has no successor; its step is closed by the end event.
        const float next = i + 1 < run.announced.size() ? run.announced[i + 1].at : run.endedAt;
        expectStepLength(next - run.announced[i].at, d, w.world.frameStep());
    }
    // Uncut, the first step would last at least 7.5 / 2 = 3.75 s.
    EXPECT_LE(run.announced[0].at - start, 1.6f) << "the load cut the first step short";
    EXPECT_EQ(bs::Settings::getInt("LastStartupDay", -1), kToday);
}

TEST_F(QuorEventsStatusTest, ANewSequenceReplacesTheRunningOne) {
    StatusRun run(w);
    core->SetStatusInside({"Old1", "Old2", "Old3"}, false);
    // Falls inside the old first step, which lasts at least 5 s, and off a half-second boundary,
    // so neither an old status nor a clean timer state can hide a leftover.
    w.world.runSeconds(3.2f);
    const float restartedAt = bs::Time::time();
    core->SetStatusInside({"New1", "New2"}, false);
    ASSERT_TRUE(run.runToEnd());
    // The old sequence would have ended at most about 30 s after its start. The new one takes at
    // least 15 s, so these 20 s reach past that point.
    w.world.runSeconds(20);
    EXPECT_EQ(run.ends, 1) << "one sequence ends, once";
    ASSERT_EQ(run.announced.size(), 1u);
    EXPECT_EQ(run.announced[0].status, "New2");
    // a = 15: the new first step lasts 7.5 to 15 s; the old timer's count is not carried over.
    EXPECT_GE(run.announced[0].at - restartedAt, 7.5f - 1e-3f);
    EXPECT_LE(run.announced[0].at - restartedAt, 15.5f);
    expectStepLength(run.endedAt - run.announced[0].at, 15 * 0.75f / run.announced[0].rate,
                     w.world.frameStep());
}

TEST_F(QuorEventsStatusTest, AnEmptyListEndsAtOnce) {
    StatusRun run(w);
    core->SetStatusInside({}, false);
    // Checked without running a frame: the end is raised inside the call itself.
    EXPECT_EQ(run.ends, 1);
    EXPECT_TRUE(Core::firstShow);
    EXPECT_EQ(Core::indexStatus, 0);
}

// Adds the conditions under which a popup is allowed: a reachable network and a plugin that
// accepts the listener. The base set-up goes first because it starts the core and drains its
// calls.
class QuorEventsPopupTest : public QuorEventsStatusTest {
protected:
    void SetUp() override {
        QuorEventsStatusTest::SetUp();
        bs::Network::setReachabilityOverride(bs::NetworkReachability::ReachableViaLocalAreaNetwork);
        bs::test::scriptResult(w.runtime(), "com.kelvo.events.Event", "setInterstitialListener", "true");
    }
    // The reachability override is global and the world's destructor does not clear it, so it
    // would leak into later tests.
    void TearDown() override { bs::Network::setReachabilityOverride(std::nullopt); }
    const RecordedCall listen = eventCall("setInterstitialListener", {RecordedArg::string("QuorEvents")});
};

TEST_F(QuorEventsPopupTest, OfferedOnceOnADayOfAnInterstitial) {
    EXPECT_TRUE(Core::isShowStartPopup()) << "nothing stored yet";
    EXPECT_TRUE(Core::isShowExitPopup());
    // One registration for two questions: the exit popup answers from the remembered result and
    // does not call the plugin.
    EXPECT_EQ(w.takeCalls(), (std::vector<RecordedCall>{listen}));

    bs::Settings::setInt("LastStartupDay", kToday);
    EXPECT_FALSE(Core::isShowStartPopup()) << "already offered today";
    // Finding today's day stored also sets shown, which by itself keeps the next answer false.
    EXPECT_TRUE(Core::shown);
    EXPECT_FALSE(Core::isShowStartPopup());
    EXPECT_EQ(w.takeCalls(), (std::vector<RecordedCall>{listen, listen})) << "registered on every call";

    // The stored day has no year: the same day of another year counts as today; another day does not.
    Core::shown = false;
    Core::localDayOfYear = [] { return kToday + 1; };
    EXPECT_TRUE(Core::isShowStartPopup());
}

TEST_F(QuorEventsPopupTest, NotOfferedWhenSomethingIsMissing) {
    struct Case {
        const char* name;
        bool connected;
        const char* listenerAnswer;
        bool shown;
        bool sequenceEnded;
        bool expectListenCall;
        bool exitPopup;  // the remembered registration
    };
    // Rows share one core and their order matters. The last row registers nothing although the
    // script would refuse, so its exit popup is still true from the acceptance in the row before.
    const Case cases[] = {
        {"NoInternet", false, "true", false, false, true, true},
        {"ListenerRefused", true, "false", false, false, true, false},
        {"AlreadySettled", true, "true", true, false, true, true},
        {"SequenceEndedThisRunRegistersNothing", true, "false", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bs::Network::setReachabilityOverride(c.connected
                                                 ? bs::NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : bs::NetworkReachability::NotReachable);
        bs::test::scriptResult(w.runtime(), "com.kelvo.events.Event", "setInterstitialListener",
                               c.listenerAnswer);
        Core::shown = c.shown;
        Core::firstShow = c.sequenceEnded;
        EXPECT_FALSE(Core::isShowStartPopup());
        EXPECT_EQ(w.takeCalls().size(), c.expectListenCall ? 1u : 0u);
        EXPECT_EQ(Core::isShowExitPopup(), c.exitPopup);
    }
}

TEST_F(QuorEventsPopupTest, NoInstanceAndFailuresAnswerFalse) {
    // The exception is caught inside isShowStartPopup, which logs its message and answers false.
    Core::localDayOfYear = []() -> int { throw std::runtime_error("no clock"); };
    EXPECT_FALSE(Core::isShowStartPopup());
    EXPECT_TRUE(w.log.contains("isShowStartPopup Error. Message: no clock"));

    bs::destroy(core->gameObject());
    w.takeCalls();
    EXPECT_FALSE(Core::isShowStartPopup());
    EXPECT_TRUE(w.takeCalls().empty());
}

TEST_F(QuorEventsPopupTest, ADayWithAnInterstitialIsRememberedAcrossRuns) {
    StatusRun run(w);
    core->SetStatusInside({"One", "Two"}, false);
    loadInterstitial();
    ASSERT_TRUE(run.runToEnd(2));

    // A new run of the app on the same day.
    w.world.restart();
    // Clears the statics as a new process would, leaving the stored day as the link between the
    // two runs. The day source is therefore set again after start(), and the fixture's core
    // pointer, which is not renewed, is left unused from here on.
    resetSdk();
    QuorEvents::registerBridgeTypes();
    bs::test::scriptResult(w.runtime(), "com.kelvo.events.Event", "setInterstitialListener", "true");
    w.start();
    Core::localDayOfYear = [] { return kToday; };
    EXPECT_FALSE(Core::isShowStartPopup());
    // The false answer above came with shown being set; it has to be cleared for the day to
    // decide.
    Core::shown = false;
    Core::localDayOfYear = [] { return kToday + 1; };
    EXPECT_TRUE(Core::isShowStartPopup());
}

}  // namespace
