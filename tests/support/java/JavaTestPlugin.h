#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/java/JavaRuntime.h"

// The recording plugin, the same over both Java runtimes, so a test is written once and runs on each:
//
//   class MyTest : public testing::TestWithParam<std::string> {};
//   TEST_P(MyTest, Works) {
//       bs::JavaRuntime& rt = bs::test::testJavaRuntime(GetParam());   // reset, no sink
//       bs::test::scriptResult(rt, "com.kelvo.events.Event", "isInterstitialReady", "true");
//       ... code under test calls rt ...
//       EXPECT_EQ(bs::test::takeCalls(rt), (std::vector<bs::test::RecordedCall>{
//           {"com.kelvo.events.Event", "isInterstitialReady", {}}}));
//   }
//   INSTANTIATE_TEST_SUITE_P(Runtimes, MyTest, testing::ValuesIn(bs::test::javaRuntimeKinds()),
//                            bs::test::javaRuntimeTestName);
//
// The plugin classes com.kelvo.events.Event and com.kelvo.analytics.EventGenerator have every
// method of PluginMethodTable.h. Each call is recorded (class, method, each argument's Java type and
// value), then the scripted messages of that method are sent, then a scripted exception is thrown,
// else the scripted result (default false, 0 or "") is answered. In CMake, broadside_java_test()
// (tests/support/java/CMakeLists.txt) builds such a test and labels the ".../jvm" cases `jvm`.
namespace bs::test {

// One argument as the plugin saw it. javaType is "java.lang.String", "boolean", "int" or
// "java.util.HashMap"; value is the text ("true"/"false", decimal, the string itself). A map's
// value is "{k=v, k2=v2}" with its entries sorted by key (a java.util.HashMap has no order of its
// own), and entries holds them, sorted the same way.
struct RecordedArg {
    std::string javaType;
    std::string value;
    std::vector<std::pair<std::string, std::string>> entries;

    static RecordedArg string(std::string text) { return {"java.lang.String", std::move(text), {}}; }
    static RecordedArg boolean(bool v) { return {"boolean", v ? "true" : "false", {}}; }
    static RecordedArg integer(std::int32_t v) { return {"int", std::to_string(v), {}}; }
    // The entries may be given in any order.
    static RecordedArg map(std::vector<std::pair<std::string, std::string>> entries);

    bool operator==(const RecordedArg&) const = default;
};

struct RecordedCall {
    std::string cls;  // "com.kelvo.events.Event"
    std::string method;
    std::vector<RecordedArg> args;

    bool operator==(const RecordedCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RecordedArg& arg);
std::ostream& operator<<(std::ostream& out, const RecordedCall& call);

// {"in-process", "jvm"}.
std::vector<std::string> javaRuntimeKinds();
// A test name for each kind: "in_process", "jvm".
std::string javaRuntimeTestName(const testing::TestParamInfo<std::string>& info);

// The runtime of that kind with the recording plugin, reset (no calls, no scripts, no sink). One of
// each per process; the JVM one loads the plugin jar (BROADSIDE_PLUGIN_JAR overrides the built one).
JavaRuntime& testJavaRuntime(const std::string& kind);

// The calls recorded since the last take, in order.
std::vector<RecordedCall> takeCalls(JavaRuntime& rt);
// Every later call of cls.method answers valueText, read as the method's result type ("true",
// "42", any text).
void scriptResult(JavaRuntime& rt, const std::string& cls, const std::string& method, const std::string& valueText);
// Every later call of cls.method throws java.lang.IllegalStateException(message).
void scriptThrow(JavaRuntime& rt, const std::string& cls, const std::string& method, const std::string& message);
// Every later call of `method` (of either plugin class) sends the plugin message (object, handler,
// argument), where object is the call's gameObjectName argument when it has one, else "QuorEvents".
// Several scripts of one method are sent in the order given.
void scriptMessage(JavaRuntime& rt, const std::string& method, const std::string& handler, const std::string& argument);
// Forgets calls and scripts; waits for the threads postFromJavaThread started.
void resetPlugin(JavaRuntime& rt);
// A new Java thread (a C++ thread in-process) sends `count` messages (object, handler, prefix + i)
// for i = 0 .. count-1, in order, through the runtime's native message method. Returns at once.
void postFromJavaThread(JavaRuntime& rt, const std::string& object, const std::string& handler,
                        const std::string& argumentPrefix, int count);
// Waits until every thread started by postFromJavaThread has ended.
void awaitJavaThreads(JavaRuntime& rt);

// A thread-safe sink that keeps every plugin message.
struct PluginMessage {
    std::string object, method, argument;
    bool operator==(const PluginMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PluginMessage& m);

class MessageCollector {
public:
    JavaMessageSink sink();
    std::vector<PluginMessage> messages() const;
    // Waits until at least `count` messages have arrived or `seconds` of real time passed.
    bool waitFor(std::size_t count, double seconds) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<PluginMessage> messages_;
};

}  // namespace bs::test
