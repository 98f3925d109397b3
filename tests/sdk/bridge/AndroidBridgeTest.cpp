/*
 * Checks AndroidBridge, which turns SDK operations into static calls on a Java plugin class,
 * against the table from bridgeOps(). A table entry holds the operation to run, the Java method
 * and arguments it should produce, the scripted answer, the result, the failure result and the log
 * line. The first suite runs on every kind of test runtime; the second covers a runtime, class or
 * method that is absent and a plugin that throws. The bridge finds the plugin class on its first
 * call and keeps the handle, except that Share never looks it up, so several tests make another
 * call first. The current runtime is a global pointer, which both fixtures clear when a test ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "BridgeCallTable.h"
#include "platform/java/InProcessJavaRuntime.h"
#include "platform/render/Screen.h"
#include "sdk/bridge/AndroidBridge.h"
#include "support/TestWorld.h"
#include "support/java/JavaTestPlugin.h"
#include "support/java/PluginMethodTable.h"

namespace {

using bridgetest::BridgeOp;
using bridgetest::bridgeOps;
using bridgetest::Line;
using bridgetest::withValue;
using bs::test::RecordedArg;
using bs::test::RecordedCall;
using QuorEvents::AndroidBridge;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Matcher;

const std::string kEvent(bs::test::kEventClass);

// A debug line carries the "QuorEvents: " prefix; a line marked as always written appears without
// it.
std::string shown(const Line& line, const std::string& value) {
    return line.always ? withValue(line.text, value) : "QuorEvents: " + withValue(line.text, value);
}

// The lines an Android call writes: the listener notice, then on failure its own notice and the
// exception, then the operation's line.
std::vector<Matcher<const std::string&>> androidLines(const BridgeOp& op, const std::string& value,
                                                      bool debug,
                                                      const std::optional<std::string>& exception) {
    // The order counts, as the tests compare the lines one by one. AddAdListener failing in debug
    // mode gives four: the attempt, its own failure notice, the exception and the operation's
    // line. With debug off, a successful operation without an always line gives none.
    std::vector<Matcher<const std::string&>> lines;
    const bool addListener = op.name == "AddAdListener";
    if (addListener) lines.push_back("TRYING TO ADD LISTENER");
    if (exception) {
        if (addListener) lines.push_back("EXCEPTION AT ADD LISTENER");
        // Matched as a part of the line, since the exception's text is logged with more around it.
        lines.push_back(HasSubstr(*exception));
    }
    if (debug || op.android.always) lines.push_back(shown(op.android, value));
    return lines;
}

// An operation without a Java method is expected to reach the plugin not at all.
std::vector<RecordedCall> javaCall(const BridgeOp& op) {
    if (op.method.empty()) return {};
    return {{kEvent, op.method, op.args}};
}

// Forwards to another runtime, counting class look-ups and optionally spoiling every answer.
class WrappedRuntime : public bs::JavaRuntime {
public:
    // Holds the inner runtime by reference, so that one must outlive the wrapper.
    explicit WrappedRuntime(bs::JavaRuntime& inner) : inner_(inner) {}

    int lookups = 0;
    // When set, it replaces the answer of every static call. The call itself still goes to the
    // inner runtime and is recorded there.
    std::optional<bs::JavaValue> garbage;
    bool throwNonJava = false;

    const char* kind() const override { return inner_.kind(); }
    bs::JavaClassRef findClass(const std::string& name) override {
        ++lookups;
        return inner_.findClass(name);
    }
    bs::JavaValue callStatic(bs::JavaClass& cls, const std::string& method, bs::JavaType result,
                             std::span<const bs::JavaValue> args) override {
        // Throws an int before the inner runtime is reached, a failure that no handler for
        // std::exception would catch.
        if (throwNonJava) throw 42;
        bs::JavaValue answer = inner_.callStatic(cls, method, result, args);
        return garbage ? *garbage : answer;
    }
    bs::JavaObjectRef newString(const std::string& text) override { return inner_.newString(text); }
    bs::JavaObjectRef newObject(const std::string& className) override { return inner_.newObject(className); }
    bs::JavaMethodRef findMethod(const bs::JavaObject& object, const std::string& name,
                                 const std::string& signature) override {
        return inner_.findMethod(object, name, signature);
    }
    bs::JavaValue callMethod(bs::JavaObject& object, const bs::JavaMethod& method,
                             std::span<const bs::JavaValue> args) override {
        return inner_.callMethod(object, method, args);
    }
    std::string stringOf(bs::JavaObject& object) override { return inner_.stringOf(object); }
    void setMessageSink(bs::JavaMessageSink sink) override { inner_.setMessageSink(std::move(sink)); }

private:
    bs::JavaRuntime& inner_;
};

class AndroidBridgeTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        rt = &bs::test::testJavaRuntime(GetParam());
        bs::JavaRuntime::setCurrent(rt);
        // The orientation is global too, so each test sets it and does not inherit what an earlier
        // one left.
        bs::Screen::setOrientation(bs::ScreenOrientation::LandscapeLeft);
    }
    // Some tests make a local WrappedRuntime current, and it is gone by now, so the pointer must
    // not stay for the next test.
    void TearDown() override { bs::JavaRuntime::setCurrent(nullptr); }

    // A bridge that has found the plugin class already, with nothing recorded.
    std::unique_ptr<AndroidBridge> lookedUpBridge() {
        auto bridge = std::make_unique<AndroidBridge>();
        // Any call that looks the class up would do. It is needed because Share sends nothing
        // until another call has found the class. Its own record is dropped, so that tests see
        // only what they cause.
        bridge->RemoveInterstitialListener();
        bs::test::takeCalls(*rt);
        return bridge;
    }

    bs::JavaRuntime* rt = nullptr;
};

TEST_P(AndroidBridgeTest, EveryOperationCallsItsJavaMethodAndConvertsTheAnswer) {
    for (const BridgeOp& op : bridgeOps()) {
        SCOPED_TRACE(op.name);
        bs::test::resetPlugin(*rt);
        auto bridge = lookedUpBridge();
        // Operations that have no Java method, or whose answer is not scripted, run against the
        // plugin as it was reset.
        if (!op.method.empty() && !op.script.empty())
            bs::test::scriptResult(*rt, kEvent, op.method, op.script);
        bridge->DebugMode(true);
        // Capturing starts after the preparation, so the lines of the first look-up and of
        // DebugMode() are not among those compared.
        bs::test::LogCapture log;

        EXPECT_EQ(op.run(*bridge), op.result);

        EXPECT_EQ(bs::test::takeCalls(*rt), javaCall(op));
        // The result also fills the operation's line, so the value logged has to be the value
        // returned.
        EXPECT_THAT(log.lines(), ElementsAreArray(androidLines(op, op.result, true, std::nullopt)));
    }
}

// DebugMode() is not called here: a new bridge starts with it off, and only the lines marked as
// always written may appear.
TEST_P(AndroidBridgeTest, WithDebugModeOffOnlyThePlainLinesAreWritten) {
    for (const BridgeOp& op : bridgeOps()) {
        SCOPED_TRACE(op.name);
        bs::test::resetPlugin(*rt);
        auto bridge = lookedUpBridge();
        if (!op.method.empty() && !op.script.empty())
            bs::test::scriptResult(*rt, kEvent, op.method, op.script);
        bs::test::LogCapture log;

        EXPECT_EQ(op.run(*bridge), op.result);

        EXPECT_THAT(log.lines(), ElementsAreArray(androidLines(op, op.result, false, std::nullopt)));
    }
}

TEST_P(AndroidBridgeTest, AJavaExceptionGivesTheFailureResultAndIsLogged) {
    for (const BridgeOp& op : bridgeOps()) {
        // Without a Java method there is nothing that could throw.
        if (op.method.empty()) continue;
        SCOPED_TRACE(op.name);
        bs::test::resetPlugin(*rt);
        auto bridge = lookedUpBridge();
        // The method's name in the message ties the logged exception to the operation under test.
        bs::test::scriptThrow(*rt, kEvent, op.method, "plugin broke in " + op.method);
        bridge->DebugMode(true);
        bs::test::LogCapture log;

        EXPECT_EQ(op.run(*bridge), op.failure);

        const std::string exception = "java.lang.IllegalStateException: plugin broke in " + op.method;
        EXPECT_THAT(log.lines(), ElementsAreArray(androidLines(op, op.failure, true, exception)));
        // Exactly one error per failed call; the other lines are not errors.
        EXPECT_THAT(log.errors(), ElementsAreArray({HasSubstr(exception)}));
    }
}

// Creating the bridge does not touch the runtime. The first NewSceneEvent() finds the class, and
// the three calls after it reuse the handle, so the count stays at 1 while four calls arrive.
TEST_P(AndroidBridgeTest, ThePluginClassIsLookedUpOnceByTheFirstCall) {
    WrappedRuntime counting(*rt);
    bs::JavaRuntime::setCurrent(&counting);
    AndroidBridge bridge;
    EXPECT_FALSE(bridge.hasPluginClass());

    bridge.NewSceneEvent();
    EXPECT_EQ(counting.lookups, 1);
    EXPECT_TRUE(bridge.hasPluginClass());
    bridge.NewSceneEvent();
    bridge.IsInterstitialReady();
    bridge.Share("fb", {});

    EXPECT_EQ(counting.lookups, 1);
    EXPECT_EQ(
        bs::test::takeCalls(*rt),
        (std::vector<RecordedCall>{{kEvent, "newScene", {}},
                                   {kEvent, "newScene", {}},
                                   {kEvent, "isInterstitialReady", {}},
                                   {kEvent, "share", {RecordedArg::string("fb"), RecordedArg::map({})}}}));
}

// Share uses a class that has been found but does not look for one. On a new bridge it makes no
// look-up and no Java call and logs no exception, only its own debug line.
TEST_P(AndroidBridgeTest, ShareBeforeAnyLookupSendsNothingButStillWritesItsLine) {
    WrappedRuntime counting(*rt);
    bs::JavaRuntime::setCurrent(&counting);
    AndroidBridge bridge;
    bridge.DebugMode(true);
    bs::test::LogCapture log;

    bridge.Share("vk", {{"text", "hello"}});

    EXPECT_EQ(counting.lookups, 0);
    EXPECT_TRUE(bs::test::takeCalls(*rt).empty());
    EXPECT_THAT(log.lines(), ElementsAreArray({"QuorEvents: Call Android. Share"}));
}

TEST_P(AndroidBridgeTest, AFailedLookupIsTriedAgainByTheNextCall) {
    AndroidBridge bridge;
    // With no runtime at all the call fails in the same way as with a missing class.
    bs::JavaRuntime::setCurrent(nullptr);
    {
        bs::test::LogCapture log;
        bridge.NewSceneEvent();
        EXPECT_THAT(
            log.errors(),
            ElementsAreArray({HasSubstr("java.lang.ClassNotFoundException: com.kelvo.events.Event")}));
    }
    EXPECT_FALSE(bridge.hasPluginClass());

    bs::JavaRuntime::setCurrent(rt);
    // The failed look-up was not remembered: once the runtime is back, the next call finds the
    // class and returns the scripted 90.
    bs::test::scriptResult(*rt, kEvent, "getBannerHeight", "90");
    EXPECT_EQ(bridge.GetBannerHeight(), 90);
    EXPECT_EQ(bs::test::takeCalls(*rt), (std::vector<RecordedCall>{{kEvent, "getBannerHeight", {}}}));
}

// A class handle belongs to the runtime that found it; another runtime finds the class anew.
TEST_P(AndroidBridgeTest, AnotherRuntimeLooksTheClassUpAgain) {
    AndroidBridge bridge;
    bridge.NewSceneEvent();
    bs::test::takeCalls(*rt);

    // Forwards to the same runtime, so calls are still recorded in rt, but the bridge sees a
    // different runtime and may not use its old handle.
    WrappedRuntime other(*rt);
    bs::JavaRuntime::setCurrent(&other);
    bridge.Share("fb", {});
    EXPECT_TRUE(bs::test::takeCalls(*rt).empty()) << "Share must not use the first runtime's class";
    // Unlike Share, this call looks the class up, which makes the one look-up counted on the new
    // runtime.
    bridge.PauseSceneEvent();
    EXPECT_EQ(other.lookups, 1);
    EXPECT_EQ(bs::test::takeCalls(*rt), (std::vector<RecordedCall>{{kEvent, "pauseScene", {}}}));
}

TEST_P(AndroidBridgeTest, AnAnswerOfTheWrongTypeGivesTheFailureResult) {
    WrappedRuntime spoiled(*rt);
    // Proper answers are scripted below, so the failures can come only from this string taking
    // their place.
    spoiled.garbage = bs::JavaValue::ofString("\xff\xfe not a boolean");
    bs::JavaRuntime::setCurrent(&spoiled);
    bs::test::scriptResult(*rt, kEvent, "isInterstitialReady", "true");
    bs::test::scriptResult(*rt, kEvent, "getBannerWidth", "320");
    AndroidBridge bridge;
    bs::test::LogCapture log;

    EXPECT_FALSE(bridge.IsInterstitialReady());
    EXPECT_EQ(bridge.GetBannerWidth(), 0);
    // One error for each of the two calls: false and 0 are the failure results, not converted
    // answers.
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.contains("java.lang.ClassCastException: isInterstitialReady"));
}

TEST_P(AndroidBridgeTest, AFailureThatIsNoExceptionObjectIsCaughtToo) {
    WrappedRuntime broken(*rt);
    broken.throwNonJava = true;
    bs::JavaRuntime::setCurrent(&broken);
    AndroidBridge bridge;
    bs::test::LogCapture log;

    EXPECT_EQ(bridge.GetPrivacyUrl(), "");
    // An int carries no message to log, so the line can name only the method that failed.
    EXPECT_THAT(log.errors(), ElementsAreArray({HasSubstr("unknown failure in getPrivacyUrl")}));
}

// Repeats the suite for each kind of runtime the test support offers, with the kind as the string
// parameter.
INSTANTIATE_TEST_SUITE_P(Runtimes, AndroidBridgeTest, testing::ValuesIn(bs::test::javaRuntimeKinds()),
                         bs::test::javaRuntimeTestName);

class AndroidBridgeWithoutPlugin : public testing::Test {
protected:
    void SetUp() override { bs::Screen::setOrientation(bs::ScreenOrientation::LandscapeLeft); }
    void TearDown() override { bs::JavaRuntime::setCurrent(nullptr); }

    // Every operation on a fresh bridge: the failure result and the lines.
    void expectEveryOperationFails(const std::string& exception, bool lookUpFirst) {
        for (const BridgeOp& op : bridgeOps()) {
            SCOPED_TRACE(op.name);
            // A new bridge for each operation, so that no class handle carries over from the one
            // before.
            AndroidBridge bridge;
            // Lets Share get as far as its Java method. This call may itself fail, which does no
            // harm: the class has been found by then, and its lines are written before capturing
            // starts.
            if (lookUpFirst) bridge.RemoveInterstitialListener();
            bridge.DebugMode(true);
            bs::test::LogCapture log;

            EXPECT_EQ(op.run(bridge), op.failure);

            // Share on a bridge without a class handle never tries to send, so it logs no
            // exception. After a look-up it fails like the others.
            const bool sends = !op.method.empty() && (op.name != "Share" || lookUpFirst);
            EXPECT_THAT(log.lines(),
                        ElementsAreArray(androidLines(op, op.failure, true,
                                                      sends ? std::optional(exception) : std::nullopt)));
        }
    }
};

TEST_F(AndroidBridgeWithoutPlugin, NoRuntimeFailsEveryCallAsAMissingClass) {
    bs::JavaRuntime::setCurrent(nullptr);
    expectEveryOperationFails("java.lang.ClassNotFoundException: com.kelvo.events.Event", false);
}

TEST_F(AndroidBridgeWithoutPlugin, AMissingClassFailsEveryCall) {
    bs::InProcessJavaRuntime empty;
    bs::JavaRuntime::setCurrent(&empty);
    expectEveryOperationFails("java.lang.ClassNotFoundException: com.kelvo.events.Event", false);
}

TEST_F(AndroidBridgeWithoutPlugin, AMissingMethodFailsThatCall) {
    bs::InProcessJavaRuntime methodless;
    // Defines the class with no methods: the look-up succeeds and each call fails on its own. That
    // is why this test asks for a look-up first, so that Share is covered as well.
    methodless.defineClass(AndroidBridge::PLUGIN_CLASS);
    bs::JavaRuntime::setCurrent(&methodless);
    expectEveryOperationFails("java.lang.NoSuchMethodError", true);
}

// A C++ exception thrown inside the plugin's method is logged as a java.lang.RuntimeException with
// the same text, and the caller gets the empty string.
TEST_F(AndroidBridgeWithoutPlugin, APluginThatThrowsAnyExceptionGivesTheFailureResult) {
    bs::InProcessJavaRuntime runtime;
    runtime.defineClass(AndroidBridge::PLUGIN_CLASS)
        .addStatic(
            "getSocialNetworks", "()Ljava/lang/String;",
            [](std::span<const bs::JavaValue>) -> bs::JavaValue { throw std::out_of_range("index 7"); });
    bs::JavaRuntime::setCurrent(&runtime);
    AndroidBridge bridge;
    bs::test::LogCapture log;

    EXPECT_EQ(bridge.GetSocialNetworks(), "");
    EXPECT_THAT(log.errors(), ElementsAreArray({HasSubstr("java.lang.RuntimeException: index 7")}));
}

}  // namespace
