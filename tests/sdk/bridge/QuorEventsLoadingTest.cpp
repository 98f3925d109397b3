/*
 * Follows the SDK core from creation to its loaded state and checks what it sends to the plugin on
 * the way. The tests build a QuorEventsWorld, create or start a core in it, step frames, and
 * compare the recorded plugin calls and the core's static state with what is expected. Loading
 * finishes in the first step after creation, so settings meant for it are placed between the two.
 * takeCalls hands over the calls recorded so far and forgets them, which lets a test drop the
 * loading traffic before looking at later calls.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sdk/bridge/QuorEventsTestWorld.h"

namespace {

using namespace sdktest;
using QuorEvents::Ad;
using QuorEvents::NativeBridge;

// The order counts, because the recorded calls are compared as a sequence.
const std::vector<std::string> kListenerKinds = {"banner",  "interstitial", "video", "rewardedVideo",
                                                 "sharing", "internet",     "policy"};

// Builds the calls a successful load makes: one addAdListener for each kind, each carrying the
// object name. For "QuorEvents" that is seven calls, from ("QuorEvents", "banner") to
// ("QuorEvents", "policy").
std::vector<RecordedCall> listenerCalls(const std::string& object) {
    std::vector<RecordedCall> out;
    for (const std::string& kind : kListenerKinds)
        out.push_back(eventCall("addAdListener", {RecordedArg::string(object), RecordedArg::string(kind)}));
    return out;
}

TEST(QuorEventsLoading, WaitsForTheConfigurationThenRegistersEveryListenerInOrder) {
    QuorEventsWorld w;
    int endInitRuns = 0;
    // Registered before a core exists, so the callback has to be kept until loading is done.
    Core::isInitPlugin([&endInitRuns] { ++endInitRuns; });
    // The object starts with a clone's name and is expected to be called "QuorEvents" after
    // loading. The listeners are registered under that final name, so the rename has to come
    // before the registrations.
    Core& core = w.create("QuorEvents(Clone)");
    // The configuration reader is made for the core and reads the files when it starts, next frame.
    ASSERT_NE(w.world.find("QuorConfigsParser"), nullptr);
    EXPECT_FALSE(Core::isInit);
    EXPECT_TRUE(w.takeCalls().empty());
    EXPECT_EQ(endInitRuns, 0);

    w.world.step();
    EXPECT_TRUE(Core::isInit);
    EXPECT_EQ(Core::Instance.get(), &core);
    EXPECT_EQ(core.gameObject().name(), "QuorEvents");
    EXPECT_EQ(Core::currentObjectName, "QuorEvents");
    EXPECT_TRUE(core.gameObject().survivesSceneLoads());
    EXPECT_EQ(w.takeCalls(), listenerCalls("QuorEvents"));
    EXPECT_EQ(endInitRuns, 1);

    // Later registrations run at once; EndInit is not raised again.
    int lateRuns = 0;
    Core::isInitPlugin([&lateRuns] { ++lateRuns; });
    EXPECT_EQ(lateRuns, 1);
    // More frames must not run the first callback a second time.
    w.world.runFrames(3);
    EXPECT_EQ(endInitRuns, 1);
}

// Compares the permission list with the build's payment value. "_ALL" lets any build through;
// otherwise one entry has to equal the value exactly. So {"amazon", "google"} loads, "Google"
// fails on its capital letter, and an empty list admits nothing. A refused core is destroyed,
// sends no calls and leaves the init callback unrun.
TEST(QuorEventsLoading, PaymentAdmission) {
    struct Case {
        const char* name;
        std::vector<std::string> permissions;
        bool runs;
    };
    // The shipped build file's payment value is "google".
    const Case cases[] = {
        {"EveryBuildWithAll", {"_ALL"}, true},
        {"ExactValue", {"amazon", "google"}, true},
        {"OtherValueOnly", {"amazon"}, false},
        {"CaseMatters", {"Google"}, false},
        {"EmptyList", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuorEventsWorld w;
        Core::PERMISSION_PAYMENT = c.permissions;
        bool initRan = false;
        Core::isInitPlugin([&initRan] { initRan = true; });
        Core& core = w.create();
        // A refused core is destroyed during the frames below, after which the plain reference
        // would dangle. The Ref turns false instead and can still be asked.
        const bs::Ref<Core> ref(&core);
        w.world.runFrames(3);
        EXPECT_EQ(static_cast<bool>(ref), c.runs);
        EXPECT_EQ(static_cast<bool>(Core::Instance), c.runs);
        EXPECT_EQ(Core::isInit, c.runs);
        EXPECT_EQ(initRan, c.runs);
        const std::vector<RecordedCall> calls = w.takeCalls();
        if (c.runs) {
            EXPECT_EQ(calls, listenerCalls("QuorEvents"));
        } else {
            EXPECT_TRUE(calls.empty()) << calls.size() << " plugin calls";
        }
    }
}

TEST(QuorEventsLoading, ASecondCoreDestroysItsOwnObject) {
    QuorEventsWorld w;
    Core& first = w.start();
    // Drops the first core's registrations, so the empty check at the end speaks for the second
    // core alone.
    w.takeCalls();
    Core& second = w.create("QuorEvents(Clone)");
    // Taken while the second core is alive, because its destruction is what the test goes on to
    // check.
    const bs::Ref<Core> secondRef(&second);
    w.world.runFrames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Core::Instance.get(), &first);
    EXPECT_TRUE(w.takeCalls().empty());
}

TEST(QuorEventsLoading, SettingsReachThePluginWhenLoading) {
    QuorEventsWorld w;
    // The request is remembered in enableCrossRequired and sent once loading has a name to send
    // with it.
    Ad::EnableCross(true);  // before the core has a name: nothing is sent now
    EXPECT_TRUE(Ad::enableCrossRequired);
    EXPECT_TRUE(w.takeCalls().empty());
    Core& core = w.create();
    // Loading hands this field to the bridge, so it has to be set before the step.
    core.DebugMode = true;
    w.world.step();
    EXPECT_TRUE(NativeBridge::GetDebugMode());
    // The remembered enableCross call goes out ahead of the seven listener registrations.
    std::vector<RecordedCall> expected = {
        eventCall("enableCross", {RecordedArg::string("QuorEvents"), RecordedArg::string("onCrossClicked")})};
    for (const RecordedCall& c : listenerCalls("QuorEvents")) expected.push_back(c);
    EXPECT_EQ(w.takeCalls(), expected);
    EXPECT_TRUE(
        w.log.contains("Call Android. AddAdListener. gameObjectName: QuorEvents; bannerType: policy"));
}

TEST(QuorEventsLoading, AutoInterstitialScenesComeFromTheProjectWhenNotSet) {
    QuorEventsWorld w;
    Core& core = w.start();
    // The shipped project file names "Menu".
    ASSERT_TRUE(core.autoInterstitialScenes);
    ASSERT_EQ(core.autoInterstitialScenes->size(), 1u);
    EXPECT_EQ((*core.autoInterstitialScenes)[0].name, "Menu");
    EXPECT_FALSE((*core.autoInterstitialScenes)[0].skip);

    QuorEventsWorld other;
    Core& off = other.create();
    // Turned off before the step, since the list is built during loading.
    off.AutoInterstitial = false;
    other.world.step();
    EXPECT_FALSE(off.autoInterstitialScenes) << "the list is only built with automatic interstitials on";
}

TEST(QuorEventsLoading, AutoPauseKeepsTheGamePausedAcrossSceneLoads) {
    QuorEventsWorld w;
    Core& core = w.create();
    core.AutoPause = true;
    w.world.step();
    w.enter("Menu");
    Ad::Interstitial::OnImpressionEvent();
    EXPECT_EQ(bs::Time::timeScale(), 0.f);
    // A newly loaded scene restarts time; the core starts the re-pause step and it holds.
    bs::SceneManager::loadScene("Game");
    w.world.step();
    bs::Time::setTimeScale(1);
    w.world.runFrames(2);
    EXPECT_EQ(bs::Time::timeScale(), 0.f);
    // The event restores the scale at once, with no frame in between. The two frames after it make
    // sure the re-pause step has really ended and does not freeze time again.
    Ad::Interstitial::OnClosedEvent();
    EXPECT_EQ(bs::Time::timeScale(), 1.f);
    w.world.runFrames(2);
    EXPECT_EQ(bs::Time::timeScale(), 1.f);
}

// While customCodeEnable is set, the core copies the static cc values over its own fields, at
// loading and again in later frames. The test changes the overrides before loading, after loading
// and against a field set by hand, and expects each change to show after one step.
TEST(QuorEventsLoading, CustomCodeOverridesApplyEveryFrame) {
    QuorEventsWorld w;
    Core::customCodeEnable = true;
    Core::ccAutoInterstitial = true;
    Core::ccDebugMenu = false;
    Core::ccStartScreenOpacity = 0.5f;
    Core::ccInterstitialDelay = 30;
    auto scenes = std::make_shared<Core::AutoInterstitialScene::List>(
        Core::AutoInterstitialScene::List{{"Game"}, {"Shop", true}});
    // The shared pointer is compared by identity below, so a copy with equal entries would not
    // pass.
    Core::ccAutoInterstitialScenes = scenes;
    Core& core = w.start();
    EXPECT_FLOAT_EQ(core.StartScreenOpacity, 0.5f);
    EXPECT_EQ(core.InterstitialDelay, 30);
    EXPECT_EQ(core.autoInterstitialScenes, scenes) << "the override list object itself is taken";

    Core::ccCrossAd = true;
    Core::ccHandleController = true;
    Core::ccAdAtStart = true;
    Core::ccAutoPause = true;
    w.world.step();
    EXPECT_TRUE(core.CrossAd);
    EXPECT_TRUE(core.HandleController);
    EXPECT_TRUE(core.AdAtStart);
    EXPECT_TRUE(core.AutoPause);

    // A field set by hand is overwritten on the next frame.
    core.InterstitialDelay = 5;
    w.world.step();
    EXPECT_EQ(core.InterstitialDelay, 30);

    // The debug switch turns the bridge's debug mode on, never off.
    EXPECT_FALSE(NativeBridge::GetDebugMode());
    Core::ccDebugMode = true;
    w.world.step();
    EXPECT_TRUE(core.DebugMode);
    EXPECT_TRUE(NativeBridge::GetDebugMode());
    // The core's field follows the switch back to false, while the bridge keeps the debug mode it
    // was given.
    Core::ccDebugMode = false;
    w.world.step();
    EXPECT_FALSE(core.DebugMode);
    EXPECT_TRUE(NativeBridge::GetDebugMode());

    // A missing list is taken as well.
    Core::ccAutoInterstitialScenes.reset();
    w.world.step();
    EXPECT_FALSE(core.autoInterstitialScenes);
}

// Each event has one handler that stays whatever the switch says, and a forwarder that comes and
// goes with it. The sizes therefore read 2 with automatic interstitials on and 1 with them off. A
// size of 3 would mean that both the override and the loading code had added a forwarder, and each
// event would reach the plugin twice.
TEST(QuorEventsLoading, TheAutomaticInterstitialSwitchMovesAllFiveForwarders) {
    QuorEventsWorld w;
    Core::customCodeEnable = true;
    Core::ccAutoInterstitial = true;
    Core& core = w.create();
    // The override switches the forwarders on while loading; loading itself must not add them again.
    core.AutoInterstitial = false;
    w.world.step();
    const std::size_t withForwarders = Core::NewSceneEvent.size();
    const bs::Event<>* events[] = {&Core::NewSceneEvent, &Core::PauseEvent, &Core::ResumeEvent,
                                   &Core::ApplicationInactiveEvent, &Core::OrientationChangeEvent};
    for (const bs::Event<>* e : events) EXPECT_EQ(e->size(), 2u) << "one forwarder each, not two";

    Core::ccAutoInterstitial = false;
    w.world.step();
    EXPECT_FALSE(core.AutoInterstitial);
    for (const bs::Event<>* e : events) EXPECT_EQ(e->size(), 1u);
    // Discards the listener registrations made while loading, so that the empty check covers just
    // the two events raised next.
    w.takeCalls();
    Core::OnApplicationInactive();
    Core::OnNewScene();
    EXPECT_TRUE(w.takeCalls().empty());

    Core::ccAutoInterstitial = true;
    w.world.step();
    for (const bs::Event<>* e : events) EXPECT_EQ(e->size(), 2u);
    EXPECT_EQ(Core::NewSceneEvent.size(), withForwarders);
    // Four of the five events are raised, and their calls must appear in the same order. The
    // orientation forwarder is checked by its handler count alone.
    Core::OnApplicationInactive();
    Core::OnNewScene();
    Core::OnPauseEvent();
    Core::OnResumeEvent();
    EXPECT_EQ(methodsOf(w.takeCalls()),
              (std::vector<std::string>{"applicationInactive", "newScene", "pauseScene", "resumeScene"}));
}

TEST(QuorEventsLoading, BeforeTheConfigurationIsReadNothingReachesThePlugin) {
    QuorEventsWorld w;
    // A reader that never starts: the configuration never arrives.
    bs::GameObject& parserObject = w.world.create("QuorConfigsParser");
    auto& parser = parserObject.addComponent<QuorConfigsParser::QuorParseJsonConfig>();
    // A component on an inactive object is not started, so its files are never read. Setting
    // `instance` then presents it as the reader already in place, and the core goes on waiting for
    // it.
    parserObject.setActive(false);
    QuorConfigsParser::QuorParseJsonConfig::instance = &parser;

    Core::customCodeEnable = true;
    Core::ccAutoInterstitial = true;
    Core& core = w.create();
    core.AutoInterstitial = false;
    // Scene changes and a stopped time scale give the waiting core something to react to, yet no
    // call may go out.
    w.enter("Menu");
    w.enter("Game");
    bs::Time::setTimeScale(0);
    w.world.runFrames(2);
    EXPECT_FALSE(Core::isInit);
    EXPECT_TRUE(w.takeCalls().empty());
    EXPECT_EQ(Core::NewSceneEvent.size(), 1u) << "no forwarder before plugin loading";
}

}  // namespace

namespace {

using namespace sdktest;

TEST(QuorEventsLoading, APluginThatThrowsDoesNotStopLoading) {
    QuorEventsWorld w;
    // Makes each addAdListener call throw. The seven calls are still recorded, loading still
    // finishes, and the message of the exception ends up in the log instead of leaving the step.
    bs::test::scriptThrow(w.runtime(), "com.kelvo.events.Event", "addAdListener", "listener refused");
    bool initRan = false;
    Core::isInitPlugin([&initRan] { initRan = true; });
    w.start();
    EXPECT_EQ(w.takeCalls().size(), 7u) << "every kind is still tried";
    EXPECT_TRUE(Core::isInit);
    EXPECT_TRUE(initRan);
    EXPECT_TRUE(w.log.contains("listener refused"));
    // Nothing is checked after this; the frames just have to run without the earlier failure
    // coming back.
    w.world.runFrames(3);
}

// The object is authored as "Sdk" and must carry the SDK's own name after loading. The JSON keys
// match the core's public fields, and their values are in place before loading uses them, which is
// why DebugMode has already reached the bridge.
TEST(QuorEventsLoading, PlacedInASceneWithItsAuthoredSettings) {
    QuorEventsWorld w;
    const std::string path = w.world.dataDir() + "/WithCore.scene.json";
    std::ofstream(path) << R"({"objects": [{"name": "Sdk", "components": [{"type": "QuorEvents",
        "DebugMode": true, "AutoInterstitial": false, "StartScreenOpacity": 0.5, "InterstitialDelay": 30}]}]})";
    bs::SceneManager::registerExternalScene("WithCore", path);
    ASSERT_TRUE(bs::SceneManager::loadSceneNow("WithCore"));
    w.world.step();
    ASSERT_TRUE(Core::Instance);
    EXPECT_EQ(Core::Instance->gameObject().name(), "QuorEvents");
    EXPECT_TRUE(Core::Instance->DebugMode);
    EXPECT_FALSE(Core::Instance->AutoInterstitial);
    EXPECT_FLOAT_EQ(Core::Instance->StartScreenOpacity, 0.5f);
    EXPECT_EQ(Core::Instance->InterstitialDelay, 30);
    EXPECT_TRUE(QuorEvents::NativeBridge::GetDebugMode());
    // With AutoInterstitial authored as false, just the permanent handler is left and no forwarder
    // is added.
    EXPECT_EQ(Core::NewSceneEvent.size(), 1u);
}

}  // namespace
