/*
 * Drives the analytics bridges of three platforms through one table of calls and compares what the
 * Java plugin recorded and what was logged with the expected values. The Android bridge calls Java
 * through a class handle in a static member, which StartApp looks up, so most tests start the
 * bridge first, then discard what was recorded, then act. That handle and the current Java runtime
 * are process-wide, so they are set before a test and cleared after it. Wrapped and bare runtimes
 * supply the failures, and the manager tests cover the whole path from cached event to plugin
 * call.
 */
#include "analytics/AndroidBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsWorld.h"
#include "FlakyJavaRuntime.h"
#include "analytics/MacBridge.h"
#include "analytics/NativeBridge.h"
#include "analytics/UWPBridge.h"
#include "platform/core/Application.h"
#include "platform/java/InProcessJavaRuntime.h"
#include "support/java/JavaTestPlugin.h"

namespace analytics_test {
namespace {

using bs::test::RecordedArg;
using bs::test::RecordedCall;
using Countora::AndroidBridge;
using Countora::EventData;
using Countora::INativeBridge;
using Strings = std::vector<std::string>;
using Calls = std::vector<RecordedCall>;

// The Java class the bridge looks up by name, and the class under which the plugin's calls are
// recorded.
const std::string G = "com.kelvo.analytics.EventGenerator";

// One row of the call table: what a bridge is asked, what the Java plugin receives, and the debug
// line each platform writes ("" where it writes none).
struct Row {
    const char* name;
    std::function<void(INativeBridge&)> call;
    // Empty where the Android bridge must not call Java at all, as for StartApp and PauseApp.
    std::optional<RecordedCall> java;
    // Stored without the "Countora: " prefix. The test adds it for Android and UWP; the macOS
    // bridge writes its lines bare.
    std::string android, mac, uwp;
};

// The keys are deliberately not in alphabetical order and one value is not ASCII, so sorting the
// entries or damaging UTF-8 on the way would show.
const EventData kData{{"ship", "Brig"}, {"flag", "Чёрный"}, {"crew", "12"}};
// The log form of kData: entries in insertion order, no space after a colon, one space after a
// comma.
const std::string kJson = R"({"ship":"Brig", "flag":"Чёрный", "crew":"12"})";
// The same three entries as the Java side receives them, as a map argument and not as JSON text.
RecordedArg dataArg() {
    return RecordedArg::map({{"ship", "Brig"}, {"flag", "Чёрный"}, {"crew", "12"}});
}

// Each lambda takes the common interface, so one row can drive all three bridges. The expected
// columns then hold the differences between them.
std::vector<Row> callTable() {
    auto s = RecordedArg::string;
    auto i = RecordedArg::integer;
    // Some arguments are chosen to expose mistakes. Scene -3 and volume 2147483647, the largest
    // 32-bit int, must arrive unchanged. LootConsume("N", 5, "T") must reach Java as N, T, 5,
    // because the Java method takes the target before the volume, while the debug line leaves the
    // target out.
    return {
        {"StartApp", [](INativeBridge& b) { b.StartApp(); }, std::nullopt, "Call Android. StartApp",
         "Call macOS. StartApp", "Call UWP. StartApp"},
        {"PauseApp", [](INativeBridge& b) { b.PauseApp(); }, std::nullopt, "Call Android. PauseApp",
         "Call macOS. PauseApp", "Call UWP. PauseApp"},
        {"StartScene", [](INativeBridge& b) { b.StartScene(-3, "Bay"); },
         RecordedCall{G, "generateStartSceneEvent", {i(-3), s("Bay")}},
         "Call Android. StartScene with ID: -3 and name: Bay",
         "Call macOS. StartScene with ID: -3 and name: Bay",
         "Call UWP. StartScene with ID: -3 and name: Bay"},
        {"ButtonClick", [](INativeBridge& b) { b.ButtonClick("fire"); },
         RecordedCall{G, "generateButtonClickEvent", {s("fire")}},
         "Call Android. ButtonClick with name: fire", "Call macOS. ButtonClick with name: fire",
         "Call UWP. ButtonClick with name: fire"},
        {"GameOver", [](INativeBridge& b) { b.GameOver("sunk"); },
         RecordedCall{G, "generateGameOverEvent", {s("sunk")}}, "Call Android. GameOver with mode: sunk",
         "Call macOS. GameOver with mode: sunk", "Call UWP. GameOver with mode: sunk"},
        {"LootAppend", [](INativeBridge& b) { b.LootAppend("gold", 2147483647); },
         RecordedCall{G, "generateLootAppendEvent", {s("gold"), i(2147483647)}},
         "Call Android. LootAppend. name: gold volume: 2147483647",
         "Call macOS. LootAppend. name: gold volume: 2147483647",
         "Call UWP. LootAppend. name: gold volume: 2147483647"},
        {"LootConsume: target before volume", [](INativeBridge& b) { b.LootConsume("N", 5, "T"); },
         RecordedCall{G, "generateLootConsumeEvent", {s("N"), s("T"), i(5)}},
         "Call Android. LootConsume. name: N volume: 5", "Call macOS. LootConsume. name: N volume: 5",
         "Call UWP. LootConsume. name: N volume: 5"},
        {"StartLevel", [](INativeBridge& b) { b.StartLevel("L1", "hard"); },
         RecordedCall{G, "generateStartLevelEvent", {s("L1"), s("hard")}},
         "Call Android. StartLevel. name: L1 mode: hard", "Call macOS. StartLevel. name: L1 mode: hard",
         "Call UWP. StartLevel. name: L1 mode: hard"},
        {"LevelWin", [](INativeBridge& b) { b.LevelWin("L1", "hard"); },
         RecordedCall{G, "generateWinLevelEvent", {s("L1"), s("hard")}},
         "Call Android. LevelWin. name: L1 mode: hard", "Call macOS. LevelWin. name: L1 mode: hard",
         "Call UWP. LevelWin. name: L1 mode: hard"},
        {"LevelLose", [](INativeBridge& b) { b.LevelLose("L1", "hard"); },
         RecordedCall{G, "generateLevelLoseEvent", {s("L1"), s("hard")}},
         "Call Android. LevelLose. name: L1 mode: hard", "Call macOS. LevelLose. name: L1 mode: hard",
         "Call UWP. LevelLose. name: L1 mode: hard"},
        {"LogEvent", [](INativeBridge& b) { b.LogEvent("e"); }, RecordedCall{G, "generateLogEvent", {s("e")}},
         "Call Android. LogEvent. name: e", "", "Call UWP. LogEvent. name: e"},
        {"LogEvent with data", [](INativeBridge& b) { b.LogEvent("e", kData); },
         RecordedCall{G, "generateLogEvent", {s("e"), dataArg()}},
         "Call Android. LogEvent. name: e data: " + kJson, "Call macOS. _ANcustom. name: e data: " + kJson,
         "Call UWP. LogEvent. name: e data: " + kJson},
        {"LogEvent with empty data", [](INativeBridge& b) { b.LogEvent("e", EventData{}); },
         RecordedCall{G, "generateLogEvent", {s("e"), RecordedArg::map({})}},
         "Call Android. LogEvent. name: e data: {}", "Call macOS. _ANcustom. name: e data: {}",
         "Call UWP. LogEvent. name: e data: {}"},
        {"LogTimedEvent", [](INativeBridge& b) { b.LogTimedEvent("t"); },
         RecordedCall{G, "generateLogTimedEvent", {s("t")}}, "Call Android. LogTimedEvent. name: t", "",
         "Call UWP. LogTimedEvent. name: t"},
        {"LogTimedEvent with data", [](INativeBridge& b) { b.LogTimedEvent("t", kData); },
         RecordedCall{G, "generateLogTimedEvent", {s("t"), dataArg()}},
         "Call Android. LogTimedEvent. name: t data: " + kJson, "",
         "Call UWP. LogTimedEvent. name: t data: " + kJson},
        {"EndTimedEvent", [](INativeBridge& b) { b.EndTimedEvent("t"); },
         RecordedCall{G, "generateEndTimedEvent", {s("t")}}, "Call Android. EndTimedEvent. name: t", "",
         "Call UWP. EndTimedEvent. name: t"},
        {"SetCustomData", [](INativeBridge& b) { b.SetCustomData(kData); },
         RecordedCall{G, "generateSetCustomData", {dataArg()}}, "Call Android. SetCustomData. data: " + kJson,
         "", "Call UWP. SetCustomData. data: " + kJson},
    };
}

// Runs each test once per kind of Java runtime; GetParam() is the kind. The runtime is held by a
// plain pointer and not owned here.
class JavaBridgeTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        rt = &bs::test::testJavaRuntime(GetParam());
        bs::JavaRuntime::setCurrent(rt);
        // Forgets the class handle, so a test begins as an app that has not started yet.
        AndroidBridge::ResetStatics();
    }
    void TearDown() override {
        bs::JavaRuntime::setCurrent(nullptr);
        AndroidBridge::ResetStatics();
    }
    // Returns the calls recorded since the last take and forgets them, so two takes in a row give
    // the calls and then an empty list.
    Calls take() { return bs::test::takeCalls(*rt); }

    bs::JavaRuntime* rt = nullptr;
    bs::test::LogCapture log;
};

// The debug switch may change only what is logged: the Java calls are expected to be the same with
// it on and off.
TEST_P(JavaBridgeTest, EveryOperationReachesThePluginAndWritesItsDebugLine) {
    AndroidBridge android;
    android.SetDebugMode(true);
    android.StartApp();
    // Without the handle each Java call below would be dropped, so going on would only produce
    // misleading failures.
    ASSERT_NE(AndroidBridge::eventGenerator, nullptr);
    take();
    for (const Row& row : callTable()) {
        // On comes before off on the same Android bridge, so the second pass also proves that the
        // switch can be turned off again.
        for (bool debug : {true, false}) {
            const std::string label = std::string(row.name) + (debug ? "" : ", debug mode off");
            android.SetDebugMode(debug);
            log.clear();
            row.call(android);
            EXPECT_EQ(take(), row.java ? Calls{*row.java} : Calls{}) << label;
            EXPECT_EQ(log.lines(), debug ? Strings{"Countora: " + row.android} : Strings{}) << label;

            // The macOS and UWP bridges are new for each pass and need no StartApp before they
            // write their lines.
            Countora::MacBridge mac;
            mac.SetDebugMode(debug);
            log.clear();
            row.call(mac);
            // An empty macOS column means no line even in debug mode, as for LogEvent without
            // data.
            EXPECT_EQ(log.lines(), debug && !row.mac.empty() ? Strings{row.mac} : Strings{})
                << label << " on macOS";

            Countora::UWPBridge uwp;
            uwp.SetDebugMode(debug);
            log.clear();
            row.call(uwp);
            EXPECT_EQ(log.lines(), debug ? Strings{"Countora: " + row.uwp} : Strings{}) << label << " on UWP";
            // The Android calls were already taken above, so whatever is found here would have
            // come from the macOS or UWP bridge.
            EXPECT_EQ(take(), Calls{}) << label << ": only the Android bridge calls Java";
        }
    }
}

// The bridge keeps no queue of its own: with no class handle it skips the Java call but still
// writes the debug line.
TEST_P(JavaBridgeTest, CallsBeforeTheFirstStartAreLostButStillWrittenDown) {
    AndroidBridge android;
    android.SetDebugMode(true);
    android.LevelWin("L", "M");
    android.SetCustomData(kData);
    EXPECT_EQ(take(), Calls{});
    EXPECT_EQ(log.lines(), (Strings{"Countora: Call Android. LevelWin. name: L mode: M",
                                    "Countora: Call Android. SetCustomData. data: " + kJson}));
    android.StartApp();
    android.LevelWin("L", "M");
    // One call and not two: the LevelWin made before the start is not sent later.
    EXPECT_EQ(take(),
              (Calls{{G, "generateWinLevelEvent", {RecordedArg::string("L"), RecordedArg::string("M")}}}));
}

// A Java exception must end inside the bridge and leave the class handle usable for the next call.
TEST_P(JavaBridgeTest, AJavaExceptionIsLoggedAndTheCallHasNoOtherEffect) {
    AndroidBridge android;
    android.SetDebugMode(true);
    android.StartApp();
    take();
    bs::test::scriptThrow(*rt, G, "generateWinLevelEvent", "analytics are down");
    log.clear();
    android.LevelWin("L", "M");
    EXPECT_EQ(take().size(), 1u) << "the call was made and threw";
    // The exception line comes first because the bridge calls Java before it writes its debug
    // line.
    EXPECT_EQ(log.lines(), (Strings{"JavaException: java.lang.IllegalStateException: analytics are down",
                                    "Countora: Call Android. LevelWin. name: L mode: M"}));
    // Of the two lines, just the exception counts as an error.
    EXPECT_EQ(log.errors().size(), 1u);
    android.LevelLose("L", "M");
    EXPECT_EQ(take().size(), 1u) << "the next call goes through";
    // Removes the scripted throw from the plugin, which TearDown does not do, so later tests on
    // this runtime do not meet it.
    bs::test::resetPlugin(*rt);
}

// The wrapper can make a class look-up fail and otherwise passes calls on to rt, which is why
// take() still sees them. The test goes through a failed first start, a resume that succeeds and a
// resume that fails.
TEST_P(JavaBridgeTest, AResumeFindsTheClassAgainAndAFailedLookUpKeepsTheOldHandle) {
    analytics_test::FlakyJavaRuntime flaky(*rt);
    bs::JavaRuntime::setCurrent(&flaky);
    AndroidBridge android;

    flaky.failFindClass = true;
    android.StartApp();
    EXPECT_EQ(AndroidBridge::eventGenerator, nullptr);
    // Debug mode is off here, so the look-up error is the single line.
    EXPECT_EQ(log.lines(), Strings{"JavaException: java.lang.ClassNotFoundException: " + G});
    android.GameOver("lost");
    EXPECT_EQ(take(), Calls{}) << "no handle: nothing is sent";

    flaky.failFindClass = false;
    // The handle is static, so this second AndroidBridge shares it with the one above. Going
    // through NativeBridge also checks that ResumeApp is passed on to the installed bridge.
    Countora::NativeBridge::Install(std::make_unique<AndroidBridge>());
    Countora::NativeBridge::ResumeApp();
    // A copy of the handle, to compare with what remains after the next look-up fails.
    const bs::JavaClassRef found = AndroidBridge::eventGenerator;
    ASSERT_NE(found, nullptr) << "a resume is a new start";

    flaky.failFindClass = true;
    log.clear();
    Countora::NativeBridge::ResumeApp();
    // A failed look-up must not overwrite the handle with null: the GameOver below still has to
    // reach the plugin through it.
    EXPECT_EQ(AndroidBridge::eventGenerator, found);
    EXPECT_EQ(log.errors().size(), 1u);
    Countora::NativeBridge::GameOver("kept");
    EXPECT_EQ(take(), (Calls{{G, "generateGameOverEvent", {RecordedArg::string("kept")}}}));
    // The fixture does not remove the bridge installed here, so the test does it.
    Countora::NativeBridge::Reset();
}

TEST_P(JavaBridgeTest, GarbageFromTheRuntimeIsLoggedNeverACrash) {
    analytics_test::FlakyJavaRuntime flaky(*rt);
    bs::JavaRuntime::setCurrent(&flaky);
    AndroidBridge android;
    android.SetDebugMode(true);

    // Here the look-up does not throw but returns an empty handle, which must be treated just like
    // a failed one.
    flaky.nullClass = true;
    android.StartApp();
    EXPECT_EQ(AndroidBridge::eventGenerator, nullptr) << "an empty handle is no handle";
    flaky.nullClass = false;
    android.StartApp();
    ASSERT_NE(AndroidBridge::eventGenerator, nullptr);
    take();

    // The flag is a pointer to a member of the flaky runtime, so one loop can switch a different
    // fault on and off in each pass.
    struct Fault {
        const char* name;
        bool FlakyJavaRuntime::*flag;
        std::string line;
    };
    // LogEvent with data has several places to fail: creating the HashMap, calling its put, and
    // the plugin call itself. Each fault stops one of them. A C++ exception is logged under its
    // own type name, without the "JavaException: " prefix.
    for (const Fault& f :
         {Fault{"HashMap is null", &FlakyJavaRuntime::nullMap,
                "JavaException: java.lang.NullPointerException: new java.util.HashMap gave null"},
          Fault{"put is missing", &FlakyJavaRuntime::nullPut,
                "JavaException: java.lang.NoSuchMethodError: java.util.HashMap.put"},
          Fault{"plugin throws a C++ error", &FlakyJavaRuntime::throwForeign,
                "std::logic_error: plugin broke its own invariant"}}) {
        flaky.*f.flag = true;
        log.clear();
        android.LogEvent("e", kData);
        EXPECT_EQ(log.lines(), (Strings{f.line, "Countora: Call Android. LogEvent. name: e data: " + kJson}))
            << f.name;
        // Nothing may be recorded: when the map cannot be built, the event is dropped and not sent
        // without its data.
        EXPECT_EQ(take(), Calls{}) << f.name;
        // Switched off before the next pass, so that each fault is seen alone.
        flaky.*f.flag = false;
    }

    // The runtime the handle came from is gone: the handle must not reach the one that replaced it.
    bs::JavaRuntime::setCurrent(rt);
    log.clear();
    android.ButtonClick("stale");
    EXPECT_EQ(take(), Calls{});
    // The refused call is reported once rather than dropped in silence.
    EXPECT_EQ(log.errors().size(), 1u);
    bs::JavaRuntime::setCurrent(nullptr);
    // With no runtime at all, both the start and the click must simply return.
    android.StartApp();
    android.ButtonClick("none");
    EXPECT_EQ(take(), Calls{});
}

// The manager on the Android bridge as the desktop build runs it: what was cached reaches the plugin
// right after start-up, in order; a forwarded call before start-up is lost.
class JavaManagerTest : public AnalyticsWorldOf<testing::TestWithParam<std::string>> {
protected:
    // Runs after the base constructor, which has cleared the current runtime and installed a
    // recording bridge. The Reset drops that bridge, so that the next use of NativeBridge creates
    // the one for the Android platform set just before.
    void SetUp() override {
        rt = &bs::test::testJavaRuntime(GetParam());
        bs::JavaRuntime::setCurrent(rt);
        bs::Application::setPlatform(bs::RuntimePlatform::Android);
        Countora::NativeBridge::Reset();
    }
    void TearDown() override {
        bs::JavaRuntime::setCurrent(nullptr);
        bs::Application::setPlatform(platform);
        AndroidBridge::ResetStatics();
    }
    bs::JavaRuntime* rt = nullptr;
    // Saved while the object is constructed, before SetUp changes the platform, so TearDown can
    // put it back.
    const bs::RuntimePlatform platform = bs::Application::platform();
};

TEST_P(JavaManagerTest, CachedEventsArriveInOrderRightAfterStartUp) {
    using Countora::EventManager;
    EventData data{{"k", "v"}};
    EventManager::LogEvent("first", data);
    EventManager::LogTimedEvent("voyage");
    EventManager::EndTimedEvent("voyage");
    EventData custom{{"player", "p1"}};
    EventManager::SetCustomData(custom);
    EventManager::ButtonClick("early");
    // Empties the plugin's record before the manager exists, so the list below holds just what the
    // start produced.
    bs::test::takeCalls(*rt);
    addManager();
    auto s = RecordedArg::string;
    // StartApp itself makes no Java call and so has no entry. The last entry is the report of the
    // world's initial scene, with index -1 and the name "Untitled".
    EXPECT_EQ(bs::test::takeCalls(*rt),
              (Calls{
                  {G, "generateLogEvent", {s("first"), RecordedArg::map({{"k", "v"}})}},
                  {G, "generateLogTimedEvent", {s("voyage")}},
                  {G, "generateEndTimedEvent", {s("voyage")}},
                  {G, "generateSetCustomData", {RecordedArg::map({{"player", "p1"}})}},
                  {G, "generateStartSceneEvent", {RecordedArg::integer(-1), s("Untitled")}},
              }))
        << "the early click came before StartApp and is lost; the first scene report follows the start";
    world.engine().setActiveScene(world.engine().createScene("Menu", 2));
    // The manager notices the new scene when a frame runs, not at the moment of the switch.
    world.step();
    EXPECT_EQ(bs::test::takeCalls(*rt),
              (Calls{{G, "generateStartSceneEvent", {RecordedArg::integer(2), s("Menu")}}}));
}

// A TEST_P runs only when its suite is instantiated; this line and the next give both suites one
// instance per runtime kind.
INSTANTIATE_TEST_SUITE_P(Runtimes, JavaBridgeTest, testing::ValuesIn(bs::test::javaRuntimeKinds()),
                         bs::test::javaRuntimeTestName);
INSTANTIATE_TEST_SUITE_P(Runtimes, JavaManagerTest, testing::ValuesIn(bs::test::javaRuntimeKinds()),
                         bs::test::javaRuntimeTestName);

// The class exists but has no methods, so the look-up succeeds, StartApp logs nothing, and the
// failure appears at the call, where the line must name the method that was looked for.
TEST(JavaBridgeMissingMethodTest, AClassWithoutTheMethodIsLogged) {
    bs::InProcessJavaRuntime bare;
    bare.defineClass(G);
    bs::JavaRuntime::setCurrent(&bare);
    // A plain TEST has no fixture, so the static handle is cleared by hand before and after.
    AndroidBridge::ResetStatics();
    bs::test::LogCapture log;
    AndroidBridge android;
    android.StartApp();
    android.LootConsume("N", 5, "T");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("java.lang.NoSuchMethodError"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("generateLootConsumeEvent"), std::string::npos) << log.lines()[0];
    // The runtime is a local object, so it must stop being the current one before the function
    // ends.
    bs::JavaRuntime::setCurrent(nullptr);
    AndroidBridge::ResetStatics();
}

// Linux and Windows desktops use the Android bridge, macOS and UWP have their own, and iOS and
// WebGL have none.
TEST(NativeBridgeChoiceTest, ThePlatformChoosesTheBridge) {
    struct Case {
        bs::RuntimePlatform platform;
        const char* bridge;
    };
    const bs::RuntimePlatform before = bs::Application::platform();
    bs::test::LogCapture mute;
    for (const Case& c :
         {Case{bs::RuntimePlatform::Android, "android"}, Case{bs::RuntimePlatform::LinuxPlayer, "android"},
          Case{bs::RuntimePlatform::LinuxEditor, "android"},
          Case{bs::RuntimePlatform::WindowsPlayer, "android"}, Case{bs::RuntimePlatform::OSXPlayer, "mac"},
          Case{bs::RuntimePlatform::WSAPlayerX64, "uwp"}, Case{bs::RuntimePlatform::IPhonePlayer, "none"},
          Case{bs::RuntimePlatform::WebGLPlayer, "none"}}) {
        bs::Application::setPlatform(c.platform);
        // The bridge is created once and then kept, so without this the second case would still
        // get the bridge of the first.
        Countora::NativeBridge::Reset();
        INativeBridge* b = Countora::NativeBridge::nativeBridge();
        // The null test comes first because each cast of a null pointer gives null, which would
        // turn "none" into "other".
        const char* got = b == nullptr                                       ? "none"
                          : dynamic_cast<AndroidBridge*>(b) != nullptr       ? "android"
                          : dynamic_cast<Countora::MacBridge*>(b) != nullptr ? "mac"
                          : dynamic_cast<Countora::UWPBridge*>(b) != nullptr ? "uwp"
                                                                             : "other";
        EXPECT_STREQ(got, c.bridge) << bs::runtimePlatformName(c.platform);
        EXPECT_EQ(Countora::NativeBridge::nativeBridge(), b) << "made once";
        // On platforms without a bridge, these two calls must return quietly. Where there is one,
        // the debug flag must arrive in it.
        Countora::NativeBridge::SetDebugMode(true);
        Countora::NativeBridge::ButtonClick("no bridge is no failure");
        if (b != nullptr) {
            EXPECT_TRUE(b->DebugMode());
        }
    }
    // The platform goes back first, so a bridge created after the Reset matches it again.
    bs::Application::setPlatform(before);
    Countora::NativeBridge::Reset();
}

}  // namespace
}  // namespace analytics_test
