/*
 * Checks when routines started on a component resume and when they stop, by driving an engine in
 * frames of 0.1 s. Small coroutines append a word to a Trace, mostly after a wait and often with
 * the frame number, and each test compares the collected steps with the ones it expects. The
 * fixture supplies the world, the host component that owns the routines and the trace. Time moves
 * only when a test calls step or runFrames, so the order of starting routines, changing state and
 * stepping decides the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

class Host : public Component {};

struct Trace {
    std::vector<std::string> steps;
};

// The coroutine keeps only a reference to the trace across its wait, so the trace must still exist
// whenever the routine resumes.
Routine waitGame(Trace& t, float s) {
    t.steps.push_back("begin");
    co_await Wait::seconds(s);
    t.steps.push_back("game " + std::to_string(Time::frameCount()));
}

Routine waitReal(Trace& t, float s) {
    co_await Wait::realSeconds(s);
    t.steps.push_back("real " + std::to_string(Time::frameCount()));
}

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : world(options()) {}
    static test::TestWorld::Options options() {
        test::TestWorld::Options o;
        // A wait of 0.25 s then ends in the third frame, at 0.3 s, well clear of rounding at a
        // frame boundary.
        o.frameStep = 0.1f;
        return o;
    }
    // Declared before host, whose initializer creates its object in this world.
    test::TestWorld world;
    Host& host = world.create("host").addComponent<Host>();
    Trace trace;
};

TEST_F(RoutineTest, RunsSynchronouslyToTheFirstWait) {
    host.startRoutine(waitGame(trace, 0.25f));
    EXPECT_EQ(trace.steps, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, GameTimeStopsAtTimeScaleZeroWhileRealTimeGoesOn) {
    host.startRoutine(waitGame(trace, 0.25f));
    host.startRoutine(waitReal(trace, 0.25f));
    world.step();  // 0.1
    Time::setTimeScale(0);
    world.runFrames(5);  // real 0.6, game still 0.1
    // Real time passes 0.25 in frame 3, while the game wait has seen just the 0.1 s of frame 1.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin", "real 3"}));
    Time::setTimeScale(1);
    world.runFrames(2);  // game 0.3
    // Frames 7 and 8 bring game time to 0.2 and 0.3; the five paused frames added nothing to the
    // wait.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin", "real 3", "game 8"}));
}

TEST_F(RoutineTest, HalfTimeScaleDoublesTheWait) {
    Time::setTimeScale(0.5f);
    host.startRoutine(waitGame(trace, 0.2f));
    // Each frame adds 0.05 s of game time, so three give 0.15 and the fourth reaches 0.2.
    world.runFrames(3);
    EXPECT_EQ(trace.steps.size(), 1u);
    world.step();
    EXPECT_EQ(trace.steps.back(), "game 4");
}

Routine frames(Trace& t) {
    for (int i = 0; i < 3; ++i) {
        co_await Wait::nextFrame();
        t.steps.push_back("frame " + std::to_string(Time::frameCount()));
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    host.startRoutine(frames(trace));
    // The fourth frame finds the routine finished and must add no step.
    world.runFrames(4);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

Routine physics(Trace& t) {
    co_await Wait::nextPhysicsStep();
    t.steps.push_back(Time::inFixedTimeStep() ? "in step" : "outside");
}

TEST_F(RoutineTest, PhysicsStepWaitResumesInsideTheStep) {
    host.startRoutine(physics(trace));
    world.step();
    EXPECT_EQ(trace.steps, std::vector<std::string>{"in step"});
}

Routine untilFlag(Trace& t, const bool& flag) {
    // Both the parameter and the lambda refer to the caller's variable, so a later change is seen,
    // and the variable has to outlive the wait.
    co_await Wait::until([&flag] { return flag; });
    t.steps.push_back("flag " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, UntilChecksEachFrame) {
    bool flag = false;
    host.startRoutine(untilFlag(trace, flag));
    world.runFrames(2);
    flag = true;
    world.step();
    EXPECT_EQ(trace.steps, std::vector<std::string>{"flag 3"});
}

// Taking the pointer by value gives the coroutine frame its own copy for the length of the wait.
Routine waitOp(Trace& t, AsyncOperationPtr op) {
    co_await Wait::operation(op);
    t.steps.push_back("done");
}

TEST_F(RoutineTest, OperationWaitEndsWhenTheOperationFinishes) {
    auto op = std::make_shared<AsyncOperation>();
    host.startRoutine(waitOp(trace, op));
    world.runFrames(3);
    EXPECT_TRUE(trace.steps.empty());
    op->finish();
    world.step();
    EXPECT_EQ(trace.steps, std::vector<std::string>{"done"});
}

Routine outer(Trace& t, Component& owner) {
    RoutineHandle inner = owner.startRoutine(frames(t));
    co_await Wait::routine(inner);
    t.steps.push_back("outer");
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    host.startRoutine(outer(trace, host));
    // The inner routine ends in frame 3; the spare frames let the outer one finish without fixing
    // the frame in which it does.
    world.runFrames(5);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "outer"}));
}

TEST_F(RoutineTest, StopEndsTheRoutineAndItsHandle) {
    RoutineHandle h = host.startRoutine(frames(trace));
    world.step();
    host.stopRoutine(h);
    EXPECT_FALSE(h.running());
    world.runFrames(3);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"frame 1"});
    EXPECT_EQ(world.engine().liveRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    host.startRoutine(frames(trace));
    host.setEnabled(false);
    // The component is disabled but its object is active, so this frame still adds a step.
    world.step();
    EXPECT_EQ(trace.steps.size(), 1u);
    host.gameObject().setActive(false);
    world.runFrames(3);
    EXPECT_EQ(trace.steps.size(), 1u);
    // Activating the object again must not revive the routine that was stopped.
    host.gameObject().setActive(true);
    world.runFrames(3);
    EXPECT_EQ(trace.steps.size(), 1u);
}

TEST_F(RoutineTest, DeactivationStopsEveryRoutineOfTheComponentHoweverMany) {
    for (int count : {1, 8, 9, 30}) {
        SCOPED_TRACE(count);
        Trace t;
        // Each routine halts at its first wait without touching the trace, so a step found later
        // would come from one that survived.
        for (int i = 0; i < count; ++i) host.startRoutine(frames(t));
        EXPECT_EQ(world.engine().liveRoutineCount(), static_cast<std::size_t>(count));
        host.gameObject().setActive(false);
        EXPECT_EQ(world.engine().liveRoutineCount(), 0u);
        world.runFrames(2);
        EXPECT_TRUE(t.steps.empty());
        host.gameObject().setActive(true);
    }
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    test::LogCapture log;
    host.gameObject().setActive(false);
    RoutineHandle h = host.startRoutine(frames(trace));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(log.contains("inactive"));
}

Routine selfDestroying(Trace& t, Component& owner) {
    co_await Wait::nextFrame();
    // The coroutine runs on past this call and ends at the wait that follows.
    destroy(owner.gameObject());
    t.steps.push_back("after destroy");
    co_await Wait::nextFrame();
    t.steps.push_back("never");
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsAtItsNextWait) {
    host.startRoutine(selfDestroying(trace, host));
    world.runFrames(3);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"after destroy"});
    EXPECT_EQ(world.find("host"), nullptr);
}

TEST_F(RoutineTest, InvokeAndInvokeRepeatingUseGameTime) {
    int once = 0, repeated = 0;
    host.invoke([&] { ++once; }, 0.25f);
    host.invokeRepeating([&] { ++repeated; }, 0.1f, 0.2f, "tick");
    world.runFrames(5);  // 0.5 s: once at 0.3, ticks at 0.1, 0.3, 0.5
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    Time::setTimeScale(0);
    world.runFrames(10);
    EXPECT_EQ(repeated, 3);
    Time::setTimeScale(1);
    host.cancelInvoke("tick");
    world.runFrames(5);
    EXPECT_EQ(repeated, 3);
    // The single call has already run and the repeating one is cancelled by its name, so nothing
    // is pending.
    EXPECT_FALSE(host.isInvoking());
}

TEST_F(RoutineTest, AHostDeltaThatIsNotANumberOrBackwardsCountsAsNoTime) {
    host.startRoutine(waitGame(trace, 0.25f));
    host.startRoutine(waitReal(trace, 0.25f));
    const double game = Time::timeAsDouble(), real = Time::realtimeAsDouble();
    for (float bad : {std::nanf(""), -1.f, std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        // The clocks stand still but the frame is counted: four such steps and three normal ones
        // end both waits in frame 7.
        world.engine().step(bad);
        EXPECT_EQ(Time::timeAsDouble(), game) << bad;
        EXPECT_EQ(Time::realtimeAsDouble(), real) << bad;
        EXPECT_EQ(Time::deltaTime(), 0.f) << bad;
    }
    EXPECT_EQ(trace.steps, std::vector<std::string>{"begin"});
    world.runFrames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin", "game 7", "real 7"}));
}

}  // namespace
}  // namespace bs
