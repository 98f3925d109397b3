/*
 * Runs the event manager in a test engine whose bridge writes each call down as text, so an
 * expectation is a list of strings such as LogEvent(plain). Before a manager has started, log
 * events, timed events and custom data wait in static members while other operations go straight
 * to the bridge; the start sends StartApp and then what waited. Tests of later behaviour therefore
 * add a manager and call take first, to drop the start-up calls. Tests that try several
 * configurations in one world reset the statics and install a new recording bridge for each.
 */
#include "analytics/EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AnalyticsWorld.h"
#include "analytics/AnalyticsTypes.h"
#include "analytics/NamedStaticValues.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace analytics_test {
namespace {

using Countora::EventData;
using Countora::EventManager;
using Strings = std::vector<std::string>;

// Entries are inserted in number order, which matters because trimming removes the oldest: keys(3)
// is k0=v0, k1=v1, k2=v2.
EventData keys(int n) {
    EventData d;
    for (int i = 0; i < n; ++i) d.set("k" + std::to_string(i), "v" + std::to_string(i));
    return d;
}

class EventManagerTest : public AnalyticsWorld {
protected:
    // True if the whole line was logged, wherever it stands among the others; part of a line does
    // not match.
    bool logged(const std::string& line) const {
        return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
    }
};

TEST_F(EventManagerTest, EmptyNamesAndNullDataAreReportedAndDropped) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string line;
    };
    const EventData data{{"a", "1"}};
    // LogTimedEvent may trim the dictionary it is given and so needs one it can change; LogEvent
    // accepts a const one.
    EventData mutableData{{"a", "1"}};
    // The texts are compared exactly, including the differing form "; LogEvent" that LogEvent uses
    // when it is called without data.
    const std::vector<Case> cases = {
        {"LogEvent without data", [] { EventManager::LogEvent(""); },
         "Countora: ERROR Empty logEventName; LogEvent"},
        {"LogEvent with data", [&] { EventManager::LogEvent("", data); },
         "Countora: ERROR Empty logEventName at LogEvent"},
        {"LogEvent null data", [] { EventManager::LogEvent("e", nullptr); },
         "Countora: ERROR Data is null at LogEvent"},
        {"LogTimedEvent without data", [] { EventManager::LogTimedEvent(""); },
         "Countora: ERROR Empty timedEventName at LogTimedEvent"},
        {"LogTimedEvent with data", [&] { EventManager::LogTimedEvent("", mutableData); },
         "Countora: ERROR Empty timedEventName at LogTimedEvent"},
        {"LogTimedEvent null data", [] { EventManager::LogTimedEvent("t", nullptr); },
         "Countora: ERROR Data is null at LogTimedEvent"},
        {"EndTimedEvent", [] { EventManager::EndTimedEvent(""); },
         "Countora: ERROR Empty timedEventName at EndTimedEvent"},
    };
    // Before the manager runs nothing is cached; while it runs nothing is sent.
    for (bool running : {false, true}) {
        // The second pass goes on in the same world, now with a manager, so both states are
        // checked with the same cases.
        if (running) addManager();
        take();
        for (const Case& c : cases) {
            log.clear();
            c.call();
            // One line means that the call stopped at the error: the usual line about a logged
            // event must not follow.
            EXPECT_EQ(log.lines(), Strings{c.line}) << c.name;
            EXPECT_EQ(log.errors().size(), 1u) << c.name;
        }
        EXPECT_FALSE(EventManager::cachedLogEvents.has_value());
        EXPECT_EQ(take(), Strings{});
    }
}

// A reserved key throws, unlike an empty name or null data, which are only logged. The two
// messages say that the named key cannot be used as a key of a custom event.
TEST_F(EventManagerTest, ReservedKeysFailTheCallWithTheRussianMessage) {
    const std::string nameKey = "Нельзя использовать custom_event_name в качестве ключа кастомного события!";
    const std::string endKey = "Нельзя использовать end_timed_event в качестве ключа кастомного события!";
    struct Case {
        const char* name;
        EventData data;
        std::string message;
    };
    // In the last case end_timed_event stands first in the data, yet the message is about
    // custom_event_name: the order of the checks decides, not the order of the keys.
    const std::vector<Case> cases = {
        {"custom_event_name", {{"x", "1"}, {"custom_event_name", "n"}}, nameKey},
        {"end_timed_event", {{"end_timed_event", "e"}}, endKey},
        {"both: the first check wins", {{"end_timed_event", "e"}, {"custom_event_name", "n"}}, nameKey},
    };
    using Op = std::function<void(EventData&)>;
    const std::vector<std::pair<const char*, Op>> operations = {
        {"LogEvent", [](EventData& d) { EventManager::LogEvent("e", d); }},
        {"LogTimedEvent", [](EventData& d) { EventManager::LogTimedEvent("t", d); }},
        {"SetCustomData", [](EventData& d) { EventManager::SetCustomData(d); }},
    };
    for (bool running : {false, true}) {
        if (running) addManager();
        take();
        for (const Case& c : cases) {
            for (const auto& [opName, op] : operations) {
                // A fresh copy for each operation, since they take the dictionary by reference and
                // may change it.
                EventData d = c.data;
                try {
                    op(d);
                    // Reached only if nothing was thrown. An exception of another type is not
                    // caught here and fails the test as well.
                    ADD_FAILURE() << opName << " with " << c.name << " did not fail";
                } catch (const Countora::ReservedKeyError& e) {
                    EXPECT_EQ(std::string(e.what()), c.message) << opName << " with " << c.name;
                }
            }
        }
        // The check must come before anything is stored or sent, so a refused call leaves no trace
        // in the cache, the custom data or the bridge.
        EXPECT_FALSE(EventManager::cachedLogEvents.has_value());
        EXPECT_FALSE(EventManager::custoData.has_value());
        EXPECT_EQ(take(), Strings{});
    }
}

// With ten keys against a limit of eight, the two oldest go: k0 and k1 are removed and k2 to k9
// remain. LogEvent has no such limit and sends all ten.
TEST_F(EventManagerTest, TimedEventsAndCustomDataKeepTheLastEightKeys) {
    addManager();
    take();
    EventData expected = keys(10);
    expected.erase("k0");
    expected.erase("k1");

    struct Case {
        const char* name;
        std::function<void(EventData&)> call;
        std::string sent;  // with the trimmed data in place of %
        // Whether the operation applies the limit; it selects both the expected data and the
        // expected warnings.
        bool trims;
    };
    const std::vector<Case> cases = {
        {"SetCustomData", [](EventData& d) { EventManager::SetCustomData(d); }, "SetCustomData(%)", true},
        {"LogTimedEvent", [](EventData& d) { EventManager::LogTimedEvent("t", d); }, "LogTimedEvent(t, %)",
         true},
        {"LogEvent", [](EventData& d) { EventManager::LogEvent("e", d); }, "LogEvent(e, %)", false},
    };
    for (const Case& c : cases) {
        log.clear();
        EventData d = keys(10);
        c.call(d);
        // One arm is a variable and the other a temporary, so the result is a temporary copy;
        // binding it to a const reference keeps it alive to the end of the pass.
        const EventData& kept = c.trims ? expected : keys(10);
        // The trimming happens in the caller's own dictionary and not in a private copy, so the
        // caller sees the keys disappear.
        EXPECT_EQ(d, kept) << c.name << ": the caller's dictionary";
        std::string sent = c.sent;
        sent.replace(sent.find('%'), 1, kept.toJson());
        EXPECT_EQ(take(), Strings{sent}) << c.name;
        // Each removed key is named in a line of its own, so both must be present. The check for
        // k2 below shows that removal stops at the right place.
        const bool warned = logged("Был удален эвент: k0") && logged("Был удален эвент: k1");
        EXPECT_EQ(warned, c.trims) << c.name;
        EXPECT_FALSE(logged("Был удален эвент: k2")) << c.name;
    }
    // The boundary: eight keys are allowed, so nothing is removed.
    EventData exactlyEight = keys(8);
    EventManager::SetCustomData(exactlyEight);
    EXPECT_EQ(exactlyEight.size(), 8u);
}

TEST_F(EventManagerTest, EventsBeforeStartAreCachedAndReplayedInOrder) {
    EventData first{{"a", "1"}, {"b", "2"}};
    // One key over the limit, so that the replay has exactly one, k0, to remove.
    EventData timed = keys(9);
    EventManager::LogEvent("first", first);
    EventManager::LogTimedEvent("level", timed);
    EventManager::LogEvent("plain");
    EventManager::LogTimedEvent("bare");
    EventManager::EndTimedEvent("level");
    EventData custom1{{"who", "one"}};
    EventData custom2{{"who", "two"}, {"gold", "5"}};
    EventManager::SetCustomData(custom1);
    // Custom data has a single slot and not a queue, so the second call takes the place of the
    // first and one SetCustomData is sent after the start.
    EventManager::SetCustomData(custom2);
    EventManager::ButtonClick("early");
    // The click is not cached: it reaches the bridge at once, even before StartApp.
    EXPECT_EQ(take(), Strings{"ButtonClick(early)"}) << "the others wait for the start";
    ASSERT_TRUE(EventManager::cachedLogEvents.has_value());
    // The five are first, level, plain, bare and the end of level. Custom data is kept apart in
    // custoData, and the click was forwarded.
    EXPECT_EQ(EventManager::cachedLogEvents->size(), 5u);
    EXPECT_EQ(timed.size(), 9u) << "a cached timed event is trimmed when it is sent";

    EventManager& manager = addManager();
    // What the bridge should get for the nine-key event: k1 to k8.
    EventData timedSent = keys(9);
    timedSent.erase("k0");
    // StartApp has to come before everything else, since a bridge such as the Android one drops
    // calls made before it.
    const Strings expected = {
        "StartApp()",
        "LogEvent(first, " + first.toJson() + ")",
        "LogTimedEvent(level, " + timedSent.toJson() + ")",
        "LogEvent(plain)",
        "LogTimedEvent(bare)",
        "EndTimedEvent(level)",
        "SetCustomData(" + custom2.toJson() + ")",
    };
    Strings got = take();
    // The first frame also reports the active scene; it is not part of the replay.
    got.erase(std::remove(got.begin(), got.end(), "StartScene(-1, Untitled)"), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(EventManager::Instance.get(), &manager);
    // Both stores are emptied by the replay, so a later start would not send the same events
    // again.
    EXPECT_FALSE(EventManager::cachedLogEvents.has_value());
    EXPECT_FALSE(EventManager::custoData.has_value());
    // Replayed events write the same log lines as events sent directly.
    EXPECT_TRUE(logged("Countora: LogEvent, with name: first, data: " + first.toJson()));
    EXPECT_TRUE(logged("Countora: EndTimedEvent: level"));
    EXPECT_TRUE(logged("Countora: SetCustomData  : " + custom2.toJson()));
    EXPECT_TRUE(logged("Был удален эвент: k0"));
}

// Each operation must produce exactly one bridge call, one log line and one raise of its own
// event.
TEST_F(EventManagerTest, ForwardedOperationsLogAndRaiseTheirEventOnTheRunningManager) {
    struct Case {
        const char* name;
        std::function<void()> call;
        // A pointer to a member, so the loop can subscribe to a different event of the same
        // manager in each case.
        bs::Event<> EventManager::*event;
        std::string sent;
        std::string line;
    };
    const EventData data{{"k", "v"}};
    // The log line does not always follow the argument order: StartScene(7, "Bay") is sent as 7,
    // Bay but logged with the name first. The volume of -3 shows that negative amounts pass
    // through unchanged.
    const std::vector<Case> cases = {
        {"StartScene", [] { EventManager::StartScene(7, "Bay"); }, &EventManager::StartSceneEvent,
         "StartScene(7, Bay)", "Countora: StartScene, sceneName=Bay, sceneID=7"},
        {"StartLevel", [] { EventManager::StartLevel("L1", "hard"); }, &EventManager::StartLevelEvent,
         "StartLevel(L1, hard)", "Countora: StartLevel, nameLevel=L1, mode=hard"},
        {"LevelWin", [] { EventManager::LevelWin("L1", "hard"); }, &EventManager::LevelWinEvent,
         "LevelWin(L1, hard)", "Countora: LevelWin, nameLevel=L1, mode=hard"},
        {"LevelLose", [] { EventManager::LevelLose("L1", "hard"); }, &EventManager::LevelLoseEvent,
         "LevelLose(L1, hard)", "Countora: LevelLose, nameLevel=L1, mode=hard"},
        {"LootAppend", [] { EventManager::LootAppend("gold", -3); }, &EventManager::LootAppendEvent,
         "LootAppend(gold, -3)", "Countora: LootAppend, name=gold, volume=-3"},
        {"LootConsume", [] { EventManager::LootConsume("gold", 5, "sail"); }, &EventManager::LootConsumeEvent,
         "LootConsume(gold, 5, sail)", "Countora: LootConsume, name=gold, volume=5, target=sail"},
        {"ButtonClick", [] { EventManager::ButtonClick("fire"); }, &EventManager::ButtonClickEvent,
         "ButtonClick(fire)", "Countora: ButtonClick, nameButton=fire"},
        {"GameOver", [] { EventManager::GameOver("sunk"); }, &EventManager::GameOverEvent, "GameOver(sunk)",
         "Countora: GameOver, mode=sunk"},
        {"LogEvent", [] { EventManager::LogEvent("e"); }, &EventManager::LogEventEvent, "LogEvent(e)",
         "Countora: LogEvent, with name: e"},
        {"LogEvent with data", [&] { EventManager::LogEvent("e", data); }, &EventManager::LogEventEvent,
         R"(LogEvent(e, {"k":"v"}))", R"(Countora: LogEvent, with name: e, data: {"k":"v"})"},
        {"LogTimedEvent", [] { EventManager::LogTimedEvent("t"); }, &EventManager::LogTimedEventEvent,
         "LogTimedEvent(t)", "Countora: LogTimedEvent, with name: t"},
        {"LogTimedEvent with data",
         [] {
             // A local dictionary, because LogTimedEvent needs one it may change and the shared
             // data is const.
             EventData d{{"k", "v"}};
             EventManager::LogTimedEvent("t", d);
         },
         &EventManager::LogTimedEventEvent, R"(LogTimedEvent(t, {"k":"v"}))",
         R"(Countora: LogTimedEvent, with name: t, data: {"k":"v"})"},
        {"EndTimedEvent", [] { EventManager::EndTimedEvent("t"); }, &EventManager::EndTimedEventEvent,
         "EndTimedEvent(t)", "Countora: EndTimedEvent: t"},
    };
    EventManager& manager = addManager();
    take();
    for (const Case& c : cases) {
        // The counter's address also serves as the subscriber's key. The counter lives for one
        // pass and the manager for all of them, so the handler has to be unsubscribed at the end
        // of the pass.
        int raised = 0;
        (manager.*c.event).subscribe(&raised, 1, [&raised] { ++raised; });
        log.clear();
        c.call();
        EXPECT_EQ(take(), Strings{c.sent}) << c.name;
        EXPECT_EQ(log.lines(), Strings{c.line}) << c.name;
        EXPECT_EQ(raised, 1) << c.name;
        (manager.*c.event).unsubscribe(&raised, 1);
    }
}

// A scene counts as new when its name differs from the last one reported, so the comparison is by
// name and not by scene object.
TEST_F(EventManagerTest, SceneChangesAreReportedOncePerNewName) {
    EventManager& manager = addManager();
    int newScenes = 0;
    manager.NewSceneEvent.subscribe(&newScenes, 1, [&newScenes] { ++newScenes; });
    // The two frames of addManager have already reported the initial scene; this drops that
    // report.
    take();
    bs::Engine& engine = world.engine();
    engine.setActiveScene(engine.createScene("Menu", 2));
    world.runFrames(3);
    // Three frames ran, but the change is reported once.
    EXPECT_EQ(take(), Strings{"StartScene(2, Menu)"});
    EXPECT_EQ(newScenes, 1);
    EXPECT_EQ(manager.currentLevel, "Menu");

    // A different scene object with the same name and index, as a reload would make it.
    engine.setActiveScene(engine.createScene("Menu", 2));
    world.runFrames(2);
    EXPECT_EQ(take(), Strings{}) << "a reload of the same scene is no new scene";

    engine.setActiveScene(engine.createScene("Game", 3));
    world.step();
    EXPECT_EQ(take(), Strings{"StartScene(3, Game)"});
    EXPECT_EQ(newScenes, 2);
}

// PauseEvent is raised in each frame that finds the time scale at zero, while ResumeEvent marks
// the change back and is raised once.
TEST_F(EventManagerTest, TimeScaleZeroRaisesPauseEveryFrameAndResumeOnce) {
    EventManager& manager = addManager();
    int pauses = 0, resumes = 0;
    manager.PauseEvent.subscribe(&pauses, 1, [&pauses] { ++pauses; });
    manager.ResumeEvent.subscribe(&resumes, 1, [&resumes] { ++resumes; });
    world.runFrames(2);
    // An unchanged time scale of 1 raises neither event.
    EXPECT_EQ(pauses + resumes, 0);
    bs::Time::setTimeScale(0);
    world.runFrames(3);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(manager.currentTimescale, 0);
    // Half speed rather than 1, to show that a resume does not require full speed.
    bs::Time::setTimeScale(0.5f);
    world.runFrames(3);
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(resumes, 1);
    // An exact comparison is fine here, because 0.5 has an exact binary form.
    EXPECT_EQ(manager.currentTimescale, 0.5f);
}

// This is the pause of the application by the system, which goes to the bridge; a time scale of
// zero is a separate matter and raises events on the manager.
TEST_F(EventManagerTest, AppPauseAndResumeReachTheBridge) {
    addManager();
    take();
    log.clear();
    world.engine().notifyPause(true);
    world.engine().notifyPause(false);
    EXPECT_EQ(take(), (Strings{"PauseApp()", "StartApp()"})) << "a resume is a new start";
    EXPECT_TRUE(logged("Countora: Pause"));
    EXPECT_TRUE(logged("Countora: Resume"));
}

class PaymentTest : public EventManagerTest {};

TEST_F(PaymentTest, OnlyPermittedPaymentChannelsStartTheManager) {
    struct Case {
        Strings permitted;
        std::string payment;
        bool starts;
    };
    // The channel must equal an entry exactly, including case, so "Google" does not admit
    // "google". "_ALL" admits any channel wherever it stands in the list, and an empty list admits
    // none.
    const std::vector<Case> cases = {
        {{"_ALL"}, "google", true},
        {{"google"}, "google", true},
        {{"apple", "google"}, "google", true},
        {{"apple"}, "google", false},
        {{"apple", "_ALL"}, "amazon", true},
        {{"Google"}, "google", false},
        {{}, "google", false},
    };
    for (const Case& c : cases) {
        std::string label = c.payment + " against";
        for (const std::string& p : c.permitted) label += " " + p;
        // All cases share one world, so the state of a new process is made again by hand. The
        // reset also removes the recording bridge, hence the new one in the next line.
        reset();
        Countora::NativeBridge::Install(std::make_unique<RecordingBridge>(calls));
        writeBuilds(c.payment);
        // The parser left by the previous case has already read the old file. It is destroyed, and
        // the step below gives the engine a frame to remove it, so that the next manager reads the
        // channel just written.
        if (bs::GameObject* parser = world.find("QuorConfigsParser")) world.engine().destroy(*parser);
        world.step();
        EventManager::PERMISSION_PAYMENT = c.permitted;
        // An event that waits in the cache shows the outcome: a start sends it and clears the
        // cache, a refusal leaves it there.
        EventManager::LogEvent("waiting");
        take();
        // A Ref turns false once its object is destroyed, so it can still be tested after a
        // refused manager has removed the object.
        const bs::Ref<bs::GameObject> object(&world.create("Countora"));
        object->addComponent<EventManager>();
        world.runFrames(2);
        EXPECT_EQ(static_cast<bool>(EventManager::Instance), c.starts) << label;
        EXPECT_EQ(static_cast<bool>(object), c.starts) << label << ": a refused manager removes its object";
        const Strings got = take();
        const bool started = std::find(got.begin(), got.end(), "StartApp()") != got.end();
        EXPECT_EQ(started, c.starts) << label;
        EXPECT_EQ(EventManager::cachedLogEvents.has_value(), !c.starts) << label;
        if (object) {
            EXPECT_TRUE(object->survivesSceneLoads()) << label;
            // The accepted object survives scene loads, so it is removed explicitly before the
            // next case adds its own.
            world.engine().destroy(*object);
        }
    }
}

TEST_F(EventManagerTest, ASecondManagerRemovesItself) {
    EventManager& first = addManager();
    // Held by a Ref because the object is expected to be gone after the frames below.
    const bs::Ref<bs::GameObject> second(&world.create("Countora (2)"));
    second->addComponent<EventManager>();
    take();
    world.runFrames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(EventManager::Instance.get(), &first);
    const Strings got = take();
    // Only StartApp is counted: a second start would make the bridge begin again, while other
    // calls in these frames do not matter to this test.
    EXPECT_EQ(std::count(got.begin(), got.end(), "StartApp()"), 0);
}

TEST_F(EventManagerTest, HostSettingsOverrideTheEditorSwitchesEveryFrame) {
    struct Case {
        const char* name;
        bool customCode;
        bool ccDebugMode;
        bool editorDebugMode;
        bool bridgeDebug;
    };
    // When customCode is false, the manager's own DebugMode decides and the static ccDebugMode is
    // ignored, as in the second case. When it is true, the static value overwrites the member in
    // either direction.
    const std::vector<Case> cases = {
        {"editor switch, not hosted", false, false, true, true},
        {"not hosted, switch off", false, true, false, false},
        {"hosted: the host's on wins", true, true, false, true},
        {"hosted: the host's off wins", true, false, true, false},
    };
    for (const Case& c : cases) {
        reset();
        Countora::NativeBridge::Install(std::make_unique<RecordingBridge>(calls));
        if (bs::GameObject* parser = world.find("QuorConfigsParser")) world.engine().destroy(*parser);
        world.step();
        EventManager::customCodeEnable = c.customCode;
        EventManager::ccDebugMode = c.ccDebugMode;
        EventManager::ccDebugMenu = c.customCode;
        EventManager::ccHandleController = c.customCode;
        take();
        bs::GameObject& go = world.create("Countora");
        EventManager& m = go.addComponent<EventManager>();
        // Set after the component is added but before a frame has run, as a value saved with the
        // scene would be; the manager acts on it in the frames below.
        m.DebugMode = c.editorDebugMode;
        world.runFrames(2);
        const Strings got = take();
        const bool switched = std::find(got.begin(), got.end(), "SetDebugMode(True)") != got.end();
        EXPECT_EQ(switched, c.bridgeDebug) << c.name;
        // Debug mode off is the absence of a call, not a call with False.
        EXPECT_EQ(std::find(got.begin(), got.end(), "SetDebugMode(False)"), got.end()) << c.name;
        if (c.customCode) {
            EXPECT_EQ(m.DebugMode, c.ccDebugMode) << c.name;
            EXPECT_TRUE(m.DebugMenu) << c.name;
            EXPECT_TRUE(m.HandleController) << c.name;
            // Changed after the start, to show that the host's values are copied in later frames
            // too and not just once.
            EventManager::ccDebugMenu = false;
            world.step();
            EXPECT_FALSE(m.DebugMenu) << c.name << ": copied again in the next frame";
        }
        // A manager left alive would make the next case's manager the second one, and that would
        // remove itself.
        world.engine().destroy(go);
    }
}

TEST_F(EventManagerTest, GeneratorFiresAfterPointThreeSecondsThenEveryTenthOfGameTime) {
    EventManager& manager = addManager();
    world.runFrames(1);
    take();
    // Saved before the generator starts, so that the same random numbers can be drawn again at the
    // end.
    const bs::Random::State before = bs::Random::state();
    manager.GenerateEventsStart();
    EXPECT_TRUE(manager.isGenerateEvent);
    // 60 frames a second; each check stands a frame clear of a due time.
    world.runFrames(17);  // 0.283 s
    // The first event is due at 0.3 s, which is frame 18; after 17 frames there must be none.
    EXPECT_EQ(take(), Strings{});
    world.runFrames(2);  // 0.317 s
    Strings fired = take();
    EXPECT_EQ(fired.size(), 1u);
    world.runFrames(30);  // 0.817 s: the calls due at 0.4, 0.5, 0.6, 0.7 and 0.8 s
    Strings more = take();
    EXPECT_EQ(more.size(), 5u);
    // The one early event and the five later ones form a single sequence of six draws.
    fired.insert(fired.end(), more.begin(), more.end());

    // Thirty frames at time scale zero would be half a second of events if the timer followed real
    // time.
    bs::Time::setTimeScale(0);
    world.runFrames(30);
    bs::Time::setTimeScale(1);
    EXPECT_EQ(take(), Strings{}) << "game time stands still while paused";

    manager.GenerateEventsStop();
    EXPECT_FALSE(manager.isGenerateEvent);
    world.runFrames(30);
    // Time runs again here, so the silence comes from the stop and not from the pause.
    EXPECT_EQ(take(), Strings{});

    // The same draws from the engine's generator give the same events.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"StartScene", "StartScene(404, TestScene)"},
        {"ButtonClick", "ButtonClick(TestClick)"},
        {"LootAppend", "LootAppend(TestLoot, 777)"},
        {"LootConsume", "LootConsume(TestLoot, 666, waste_of_money)"},
        {"StartLevel", "StartLevel(TestLevel, TestMode)"},
        {"LevelWin", "LevelWin(TestLevel, TestMode)"},
        {"LevelLose", "LevelLose(TestLevel, TestMode)"},
        {"GameOver", "GameOver(TestMode)"},
        {"LogEvent", R"(LogEvent(LogEventName, {"key1":"value1", "key2":"value2"}))"},
    };
    // Repeats one draw per fired event from the saved state. This works only if nothing else in
    // the engine draws from the generator in between.
    bs::Random::setState(before);
    Strings expected;
    // The table has nine rows and range(0, 9) must give 0 to 8, so the order of the rows is part
    // of the expectation: a draw of 2 stands for LootAppend.
    for (std::size_t i = 0; i < fired.size(); ++i)
        expected.push_back(table[static_cast<std::size_t>(bs::Random::range(0, 9))].second);
    EXPECT_EQ(fired, expected);
}

// Chooses the operation by name, without the random draw. Names that match no operation, including
// the empty one and "logevent" in lower case, must do nothing.
TEST_F(EventManagerTest, GenerateEventCallsTheTestOperation) {
    EventManager& manager = addManager();
    take();
    const std::vector<std::pair<std::string, Strings>> cases = {
        {"StartScene", {"StartScene(404, TestScene)"}},
        {"ButtonClick", {"ButtonClick(TestClick)"}},
        {"LootAppend", {"LootAppend(TestLoot, 777)"}},
        {"LootConsume", {"LootConsume(TestLoot, 666, waste_of_money)"}},
        {"StartLevel", {"StartLevel(TestLevel, TestMode)"}},
        {"LevelWin", {"LevelWin(TestLevel, TestMode)"}},
        {"LevelLose", {"LevelLose(TestLevel, TestMode)"}},
        {"GameOver", {"GameOver(TestMode)"}},
        {"LogEvent", {R"(LogEvent(LogEventName, {"key1":"value1", "key2":"value2"}))"}},
        {"AppStart", {}},
        {"", {}},
        {"logevent", {}},
    };
    for (const auto& [e, sent] : cases) {
        manager.GenerateEvent(e);
        EXPECT_EQ(take(), sent) << e;
    }
}

TEST_F(EventManagerTest, BalancerConfigVersionReadsTheNamedStaticValue) {
    // With nothing registered the answer is an empty string and not an error.
    EXPECT_EQ(EventManager::BalancerConfigVersion(), "") << "this game publishes no balancer";
    std::string version = "12";
    // The class name is right but the field is not, so this value must not be found.
    Countora::NamedStaticValues::Register("TarnconfigsHandler", "version_config",
                                          [] { return std::string("wrong"); });
    EXPECT_EQ(EventManager::BalancerConfigVersion(), "") << "the field, not the key, is read";
    // The field name must be spelled exactly like this to match. The lambda holds a reference to
    // version, so it returns the value at the time of asking.
    Countora::NamedStaticValues::Register("TarnconfigsHandler", "version_congig_save",
                                          [&version] { return version; });
    EXPECT_EQ(EventManager::BalancerConfigVersion(), "12");
    version = "13";
    EXPECT_EQ(EventManager::BalancerConfigVersion(), "13") << "read when asked, not when registered";
    // The getter refers to a local variable of this test, so it is removed before that variable
    // goes away; the answer then is empty again.
    Countora::NamedStaticValues::Unregister("TarnconfigsHandler", "version_congig_save");
    EXPECT_EQ(EventManager::BalancerConfigVersion(), "");
}

TEST_F(EventManagerTest, ContentCanNameTheManager) {
    // The registration has to come before the look-up, as it is what puts the name into the
    // registry.
    registerAnalyticsTypes();
    const bs::ComponentType* type = bs::TypeRegistry::instance().find("EventManager");
    // Checked with ASSERT because the lines below use the pointer, and then the factory, directly.
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    // The created component belongs to a temporary owner that lives until the end of this
    // statement, long enough for the cast to examine it.
    EXPECT_NE(dynamic_cast<EventManager*>(type->create().get()), nullptr);
}

}  // namespace
}  // namespace analytics_test
