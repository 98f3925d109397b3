/*
 * Checks that an interstitial freezes the time scale and pauses the audio, and that closing it
 * lets the game run again. The small tests call the pause controller directly or raise the ad
 * events by hand, then compare the three affected globals as one State value. Two more drive the
 * re-pause routine, which keeps the scale at 0 when something else restarts time. The last test
 * takes the full path from a plugin message through the SDK core to a frozen game, with a scene
 * load in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "QuorEventsTestWorld.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/PauseController.h"
#include "support/TestWorld.h"

namespace {

using QuorEvents::Ad;
using QuorEvents::PauseController;

class PauseControllerTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // The controller, the ad events, the time scale and the audio flag are all static, so they
    // outlive a test. Running this before and after each test keeps one from inheriting or leaving
    // a pause.
    static void reset() {
        PauseController::reset();
        Ad::reset();
        bs::Time::setTimeScale(1);
        bs::AudioListener::setPause(false);
    }
};

struct State {
    float timeScale;
    bool audioPaused;
    bool needToPause;
    // Compares the scale exactly, which works here because 0, 0.5, 1 and 2 have exact float
    // values.
    bool operator==(const State&) const = default;
};

// GoogleTest prints a State through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "{scale " << s.timeScale << ", audio " << (s.audioPaused ? "paused" : "playing") << ", "
               << (s.needToPause ? "needToPause" : "free") << "}";
}

State now() {
    return {bs::Time::timeScale(), bs::AudioListener::pause(), PauseController::needToPause};
}

TEST_F(PauseControllerTest, PauseAndResumeRestoreWhatWasThereBefore) {
    enum Step { Pause, Resume };
    struct Case {
        const char* name;
        float scaleBefore;
        bool audioPausedBefore;
        std::vector<Step> steps;
        std::vector<State> after;
    };
    // The double pause is the case to watch: scale 0.5 is remembered by the first Pause, and the
    // second finds the scale already at 0. Had it remembered that 0, Resume would leave the game
    // frozen instead of returning to 0.5.
    const Case cases[] = {
        {"one interstitial", 0.5f, false, {Pause, Resume}, {{0, true, true}, {0.5f, false, false}}},
        {"a second pause keeps the first remembered scale",
         0.5f,
         false,
         {Pause, Pause, Resume},
         {{0, true, true}, {0, true, true}, {0.5f, false, false}}},
        {"audio paused already is restored to the remembered state",
         1,
         true,
         {Pause, Resume},
         {{0, true, true}, {1, false, false}}},
        {"two interstitials one after the other",
         2,
         false,
         {Pause, Resume, Pause, Resume},
         {{0, true, true}, {2, false, false}, {0, true, true}, {2, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case has to clear what the one before it
        // left.
        reset();
        bs::Time::setTimeScale(c.scaleBefore);
        bs::AudioListener::setPause(c.audioPausedBefore);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i] == Pause ? PauseController::PauseApp() : PauseController::ResumeApp();
            EXPECT_EQ(now(), c.after[i]) << "after step " << i;
        }
    }
}

TEST_F(PauseControllerTest, InitJoinsTheInterstitialButNotTheRewardedVideo) {
    // Init is called twice on purpose: the states below must come out as they would after one
    // call.
    PauseController::Init();
    PauseController::Init();

    Ad::RewardedVideo::OnImpressionEvent();
    EXPECT_EQ(now(), (State{1, false, false}));
    Ad::Interstitial::OnImpressionEvent();
    EXPECT_EQ(now(), (State{0, true, true}));
    Ad::Interstitial::OnClosedEvent();
    EXPECT_EQ(now(), (State{1, false, false}));

    // After the reset an impression no longer pauses anything, so Init would be needed again.
    PauseController::reset();
    Ad::Interstitial::OnImpressionEvent();
    EXPECT_EQ(now(), (State{1, false, false})) << "reset leaves the events";
}

TEST_F(PauseControllerTest, TheRepauseStepHoldsThePauseUntilTheInterstitialCloses) {
    bs::test::TestWorld world;
    bs::Component& host = world.create("Host").addComponent<bs::Component>();
    PauseController::PauseApp();
    bs::RoutineHandle step = host.startRoutine(PauseController::SetPauseIfNecessery());

    // Plays the part of outside code restarting time during the ad. One frame later the routine
    // has set the scale back to 0 and is still running, because the pause is still wanted.
    bs::Time::setTimeScale(1);
    world.step();
    EXPECT_EQ(bs::Time::timeScale(), 0.f);
    EXPECT_TRUE(step.running());

    // Resume gives back the scale of 1 found by PauseApp, and the routine ends within two frames
    // without freezing time again.
    PauseController::ResumeApp();
    world.runFrames(2);
    EXPECT_FALSE(step.running());
    EXPECT_EQ(bs::Time::timeScale(), 1.f);
}

TEST_F(PauseControllerTest, TheRepauseStepEndsAtOnceWhenNothingIsPaused) {
    bs::test::TestWorld world;
    bs::Component& host = world.create("Host").addComponent<bs::Component>();
    bs::RoutineHandle step = host.startRoutine(PauseController::SetPauseIfNecessery());
    // No frame has been stepped yet, so the routine must have finished inside startRoutine.
    EXPECT_FALSE(step.running());
    EXPECT_EQ(bs::Time::timeScale(), 1.f);
}

// A scene component that restarts time when the scene starts, as a level's own code would.
class RestartsTime : public bs::Component {
public:
    void awake() override { bs::Time::setTimeScale(1); }
};

// The whole road: the plugin reports the interstitial's impression and close as plugin messages,
// the SDK core turns them into the interstitial's events, and a scene load in between does not
// let the game run on under the ad.
TEST_F(PauseControllerTest, AnInterstitialKeepsTheGameFrozenAcrossASceneLoad) {
    sdktest::QuorEventsWorld w;
    // The scene file refers to the component by this name, so it has to be registered before the
    // scene loads.
    bs::TypeRegistry::instance().add<RestartsTime>("RestartsTime");
    {
        const std::string path = w.world.dataDir() + "/Level.scene.json";
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before anything reads it.
        std::ofstream(path)
            << R"({"objects": [{"name": "Level", "components": [{"type": "RestartsTime"}]}]})";
        bs::SceneManager::registerExternalScene("Level", path);
    }
    sdktest::Core& core = w.create();
    // Set before the first step, which is the frame in which loading finishes.
    core.AutoPause = true;
    w.world.step();
    w.enter("Menu");
    // Scripts the plugin's reply: when showInterstitial is called, it sends back the impression
    // message. The pause therefore comes from the reply, delivered in the step after Show, not
    // from Show itself.
    bs::test::scriptMessage(w.runtime(), "showInterstitial", "onAdEvent",
                            R"({"bannerType":"interstitial","event":"imp"})");

    Ad::Interstitial::Show();
    w.world.step();
    EXPECT_EQ(now(), (State{0, true, true}));

    bs::SceneManager::loadScene("Level");
    w.world.step();
    w.world.step();
    EXPECT_EQ(bs::Time::timeScale(), 0.f) << "the new scene restarted time; the next frame freezes it again";
    EXPECT_TRUE(bs::AudioListener::pause());
    // A longer run shows that the freeze holds and was not just a single corrected frame.
    w.world.runSeconds(1);
    EXPECT_EQ(bs::Time::timeScale(), 0.f);

    w.world.engine().postMessage("QuorEvents", "onAdEvent",
                                 R"({"bannerType":"interstitial","event":"closed"})");
    w.world.step();
    EXPECT_EQ(now(), (State{1, false, false}));
    w.world.runFrames(3);
    EXPECT_EQ(bs::Time::timeScale(), 1.f);
}

}  // namespace
