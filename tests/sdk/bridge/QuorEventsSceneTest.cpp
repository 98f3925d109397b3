/*
 * Drives the SDK core through scene loads, time-scale changes and screen rotations, and checks
 * what it asks of the recording plugin and which events it raises. The scene table builds a fresh
 * QuorEventsWorld per row, drains the calls made during set-up, walks a path of scenes and counts
 * the newScene calls that remain. The time-scale and orientation tests keep one core across their
 * steps, so each step depends on the one before. The last test needs no engine world: it calls
 * Scene::UpdateList directly and cleans the SDK statics itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/bridge/QuorEventsTestWorld.h"

namespace {

using namespace sdktest;
using QuorEvents::Ad;
using Scene = Core::AutoInterstitialScene;

// Casts the signed difference that count_if returns to int, so it compares directly with the int
// field of the table.
int countOf(const std::vector<RecordedCall>& calls, const std::string& method) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&method](const RecordedCall& c) { return c.method == method; }));
}

// A null list and an empty list are different inputs: with null every scene may qualify, with an
// empty one none does. The two trailing flags have defaults, so a row names them only when it
// departs from them.
struct SceneCase {
    const char* name;
    Scene::ListRef list;
    std::vector<std::string> path;
    int newScenes;
    bool disablingAds = false;
    bool autoInterstitial = true;
};

Scene::ListRef listOf(Scene::List entries) {
    return std::make_shared<Scene::List>(std::move(entries));
}

TEST(QuorEventsSceneRule, AsksForAnInterstitialOnlyWhenTheChangeQualifies) {
    // Traced for MissingListLetsEverySceneQualify: SceneCustomCode is the first scene seen and
    // loading follows the start-up scene, so neither asks. Menu, Game and Menu again each ask
    // once, which gives 3.
    const SceneCase cases[] = {
        // The core counts from its own start, so the first scene it sees is the first one loaded after it.
        {"FirstSceneNeverAsks", nullptr, {"Game"}, 0},
        {"LeavingTheStartupSceneNeverAsks", nullptr, {"SceneCustomCode", "Menu"}, 0},
        {"MissingListLetsEverySceneQualify",
         nullptr,
         {"SceneCustomCode", "loading", "Menu", "Game", "Menu"},
         3},
        {"EmptyListLetsNoSceneQualify", listOf({}), {"Menu", "Game", "Menu"}, 0},
        {"ListedScenesOnly", listOf({{"Game"}}), {"Menu", "Game", "Menu", "Game"}, 2},
        {"SkippedSceneNeverQualifies", listOf({{"Game", true}, {"Menu"}}), {"Menu", "Game", "Menu"}, 1},
        {"MarkerSuppressesItsScene", nullptr, {"Menu", "Marked", "Game"}, 1},
        {"ReloadingTheSameSceneAsksNothing", nullptr, {"Menu", "Game", "Game", "Game"}, 1},
        {"NothingWhileDisablingAds", nullptr, {"Menu", "Game", "Menu"}, 0, true},
        {"NothingWithAutomaticInterstitialsOff", nullptr, {"Menu", "Game", "Menu"}, 0, false, false},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        QuorEventsWorld w;
        Core& core = w.create();
        // The core is made with create() rather than start() so that this switch is set before its
        // first frame runs.
        core.AutoInterstitial = c.autoInterstitial;
        w.world.step();
        // Assigned after the first frame, in which the configuration is read, so the row's list is
        // the one in force when the path begins.
        core.autoInterstitialScenes = c.list;
        Ad::disablingAdsIsInProgress = c.disablingAds;
        // Drops what set-up recorded; the count below must come from the path alone.
        w.takeCalls();
        for (const std::string& scene : c.path) {
            w.enter(scene);
            // enter() has already run the frame that sees the scene. The extra frames would expose
            // a request repeated while the scene stays the same.
            w.world.runFrames(3);
        }
        EXPECT_EQ(countOf(w.takeCalls(), "newScene"), c.newScenes);
        EXPECT_EQ(core.currentLevel, c.path.back());
    }
}

TEST(QuorEventsSceneRule, CountsSceneTimeAndRestartsItOnAChange) {
    QuorEventsWorld w;
    Core& core = w.start();
    w.enter("Menu");
    w.world.runSeconds(1);
    EXPECT_NEAR(core.time, 1.0f, 0.05f);
    // At half scale one more second adds 0.5 to the 1.0 already counted, hence 1.5 below.
    bs::Time::setTimeScale(0.5f);
    w.world.runSeconds(1);
    EXPECT_NEAR(core.time, 1.5f, 0.05f) << "scaled time";
    w.enter("Game");
    // Exact zero, although enter() runs a frame: the frame that notices the change resets the
    // count without adding its own length.
    EXPECT_EQ(core.time, 0.f);
    EXPECT_EQ(core.currentLevel, "Game");
    w.world.runSeconds(1);
    // A reload of the same scene leaves the count running.
    w.enter("Game");
    // The scale is still 0.5, so the second spent in Game counted about 0.5. A restart on reload
    // would have left roughly nothing.
    EXPECT_GT(core.time, 0.4f);
}

TEST(QuorEventsTimeScale, PauseAndResumeFollowTheScaleReachingAndLeavingZero) {
    struct Step {
        float scale;
        std::vector<std::string> calls;
    };
    // Rows run in order on one core. Moving between non-zero scales calls nothing, a second 0 does
    // not pause again, and 0.25 resumes just as 1 does.
    const Step steps[] = {
        {1.0f, {}},
        {0.5f, {}},
        {0.0f, {"pauseScene"}},
        {0.0f, {}},
        {1.0f, {"resumeScene"}},
        {2.0f, {}},
        {0.0f, {"pauseScene"}},
        {0.25f, {"resumeScene"}},
    };
    QuorEventsWorld w;
    Core& core = w.start();
    w.takeCalls();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scale);
        bs::Time::setTimeScale(s.scale);
        w.world.step();
        EXPECT_EQ(methodsOf(w.takeCalls()), s.calls);
        EXPECT_EQ(core.currentTimescale, s.scale);
    }
}

TEST(QuorEventsOrientation, RaisedOnTheFirstFrameAndOnEveryChange) {
    QuorEventsWorld w;
    int changes = 0;
    // Must be subscribed before start(), because the first announcement comes in the core's first
    // frame.
    Core::OrientationChangeEvent.subscribe(&changes, 0, [&changes] { ++changes; });
    bs::Screen::setOrientation(bs::ScreenOrientation::Portrait);
    Core& core = w.start();
    EXPECT_EQ(changes, 1);
    w.world.runFrames(3);
    EXPECT_EQ(changes, 1);
    bs::Screen::setOrientation(bs::ScreenOrientation::LandscapeLeft);
    w.world.step();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(core.CurrentOrientation, bs::ScreenOrientation::LandscapeLeft);
    // The core and the bridge hold separate debug flags; both are switched on before the change
    // whose log line is checked.
    core.DebugMode = true;
    QuorEvents::NativeBridge::SetDebugMode(true);
    bs::Screen::setOrientation(bs::ScreenOrientation::Portrait);
    w.world.step();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(w.log.contains("Call Android. OrientationChangeEvent. orientation: "))
        << "through the forwarder";
}

struct UpdateListCase {
    const char* name;
    Scene::ListRef source;
    std::shared_ptr<std::vector<std::string>> projectScenes;
    bool fromInspector;
    Scene::List expected;
    bool sameObject;
};

TEST(AutoInterstitialSceneUpdateList, BuildsOrMarksFromTheProjectScenes) {
    const auto names = [](std::vector<std::string> v) {
        return std::make_shared<std::vector<std::string>>(std::move(v));
    };
    // Under the inspector flag with project scenes A and B, C is unlisted and becomes skipped,
    // while B is listed and loses its mark. Without that flag the marks stay as given.
    const Scene::ListRef given = listOf({{"A"}, {"C", false}, {"B", true}});
    const UpdateListCase cases[] = {
        {"ExistingListIsKept", given, names({"X"}), false, {{"A"}, {"C"}, {"B", true}}, true},
        {"MissingListFromProject", nullptr, names({"Menu", "Game"}), false, {{"Menu"}, {"Game"}}, false},
        {"MissingListNoProjectScenes", nullptr, nullptr, false, {}, false},
        {"InspectorMarksUnlisted", given, names({"A", "B"}), true, {{"A"}, {"C", true}, {"B", false}}, true},
        {"InspectorWithoutProjectScenesKeepsMarks", given, nullptr, true, {{"A"}, {"C"}, {"B", true}}, true},
        {"InspectorMissingList", nullptr, names({"A"}), true, {}, false},
    };
    for (const UpdateListCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetSdk();
        // Each row works on a copy, since the inspector path changes marks in place and later rows
        // reuse the given list.
        Scene::ListRef source = c.source ? listOf(*c.source) : nullptr;
        QuorConfigsParser::QuorProjectInfoInside::autoInterstitialScenes = c.projectScenes;
        const Scene::ListRef result = Scene::UpdateList(source, c.fromInspector);
        ASSERT_TRUE(result) << "never missing";
        // Compares the shared pointers, not the contents: this tells a list updated in place from
        // a newly built one.
        EXPECT_EQ(result == source, c.sameObject);
        // Fatal on a mismatch, so the loop below cannot index past the end of a shorter result.
        ASSERT_EQ(result->size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*result)[i].name, c.expected[i].name) << i;
            EXPECT_EQ((*result)[i].skip, c.expected[i].skip) << i;
        }
    }
    // No QuorEventsWorld exists here whose destructor would reset the statics, so the test does it
    // for whatever runs next.
    resetSdk();
}

}  // namespace
