/*
 * Drives the recording plugin from C++ tests. The control functions all go through callLog, which
 * invokes a static method of the Java class kCallLogClass, so one body serves both runtimes and
 * recorded calls and scripts are held on the plugin's side. testJavaRuntime comes first, since it
 * sets up the runtime and clears what an earlier test left. Recorded calls return as JSON text,
 * which takeCalls turns into values a test can compare with ==. MessageCollector works apart from
 * this: its sink is given to a runtime and fills a locked list that the test reads or waits on.
 */
#include "support/java/JavaTestPlugin.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/java/InProcessJavaRuntime.h"
#include "platform/java/JvmJavaRuntime.h"
#include "support/java/InProcessTestPlugin.h"
#include "support/java/PluginMethodTable.h"

namespace bs::test {
namespace {

// A variable that is set but empty counts as unset, so the path built in by CMake still applies.
// With neither, the path is empty.
std::string pluginJar() {
    if (const char* env = std::getenv("BROADSIDE_PLUGIN_JAR"); env && *env) return env;
#ifdef BROADSIDE_PLUGIN_JAR
    return BROADSIDE_PLUGIN_JAR;
#else
    return "";
#endif
}

JavaValue callLog(JavaRuntime& rt, const std::string& method, JavaType result, std::vector<JavaValue> args = {}) {
    const JavaClassRef cls = rt.findClass(std::string(kCallLogClass));
    return rt.callStatic(*cls, method, result, args);
}

// Keeps the order it is given, so the caller sorts first. {a,1},{b,2} gives "{a=1, b=2}" and no
// entries give "{}".
std::string mapText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = "{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ", ";
        out += entries[i].first + "=" + entries[i].second;
    }
    return out + "}";
}

}  // namespace

RecordedArg RecordedArg::map(std::vector<std::pair<std::string, std::string>> entries) {
    // Sorting comes before mapText so that value and entries agree, and two maps with the same
    // content compare equal whatever order they were built in.
    std::sort(entries.begin(), entries.end());
    RecordedArg arg{"java.util.HashMap", mapText(entries), {}};
    arg.entries = std::move(entries);
    return arg;
}

std::ostream& operator<<(std::ostream& out, const RecordedArg& arg) {
    return out << arg.javaType << " " << testing::PrintToString(arg.value);
}

std::ostream& operator<<(std::ostream& out, const RecordedCall& call) {
    out << call.cls << "." << call.method << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

std::ostream& operator<<(std::ostream& out, const PluginMessage& m) {
    return out << m.object << "." << m.method << "(" << testing::PrintToString(m.argument) << ")";
}

std::vector<std::string> javaRuntimeKinds() { return {"in-process", "jvm"}; }

std::string javaRuntimeTestName(const testing::TestParamInfo<std::string>& info) {
    // GoogleTest allows only letters, digits and underscores in a parameterized test name, so
    // "in-process" becomes "in_process".
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

JavaRuntime& testJavaRuntime(const std::string& kind) {
    JavaRuntime* rt = nullptr;
    if (kind == "in-process") {
        // Statics are destroyed in reverse order, so the plugin, which holds a reference to the
        // runtime, goes before it.
        static InProcessJavaRuntime runtime;
        static InProcessTestPlugin plugin(runtime);
        rt = &runtime;
    } else if (kind == "jvm") {
        rt = &JvmJavaRuntime::instance({pluginJar(), {"-Xcheck:jni"}});
    } else {
        throw std::invalid_argument("no Java runtime of the kind " + kind);
    }
    // The sink is dropped before the reset, because the reset waits for posting threads and their
    // late messages must not go to a collector of the previous test.
    rt->setMessageSink({});
    resetPlugin(*rt);
    return *rt;
}

std::vector<RecordedCall> takeCalls(JavaRuntime& rt) {
    const std::string text = callLog(rt, "take", JavaType::String).string;
    const nlohmann::json calls = nlohmann::json::parse(text);
    std::vector<RecordedCall> out;
    for (const auto& c : calls) {
        // at() throws on a missing key, so a malformed record fails the test instead of yielding a
        // half-filled call.
        RecordedCall call{c.at("class").get<std::string>(), c.at("method").get<std::string>(), {}};
        for (const auto& a : c.at("args")) {
            const std::string type = a.at("type").get<std::string>();
            if (type == "java.util.HashMap") {
                std::vector<std::pair<std::string, std::string>> entries;
                for (const auto& e : a.at("entries")) entries.emplace_back(e.at(0).get<std::string>(), e.at(1).get<std::string>());
                // The map's text is rebuilt from its entries, as HashMap order may differ between
                // runtimes.
                call.args.push_back(RecordedArg::map(std::move(entries)));
            } else {
                // Every value travels as a JSON string, also for int and boolean: 5 arrives as
                // "5". A bare number would make get throw.
                call.args.push_back({type, a.at("value").get<std::string>(), {}});
            }
        }
        out.push_back(std::move(call));
    }
    return out;
}

void scriptResult(JavaRuntime& rt, const std::string& cls, const std::string& method, const std::string& valueText) {
    callLog(rt, "scriptResult", JavaType::Void,
            {JavaValue::ofString(cls), JavaValue::ofString(method), JavaValue::ofString(valueText)});
}

void scriptThrow(JavaRuntime& rt, const std::string& cls, const std::string& method, const std::string& message) {
    callLog(rt, "scriptThrow", JavaType::Void,
            {JavaValue::ofString(cls), JavaValue::ofString(method), JavaValue::ofString(message)});
}

void scriptMessage(JavaRuntime& rt, const std::string& method, const std::string& handler, const std::string& argument) {
    callLog(rt, "scriptMessage", JavaType::Void,
            {JavaValue::ofString(method), JavaValue::ofString(handler), JavaValue::ofString(argument)});
}

void resetPlugin(JavaRuntime& rt) { callLog(rt, "reset", JavaType::Void); }

void postFromJavaThread(JavaRuntime& rt, const std::string& object, const std::string& handler,
                        const std::string& argumentPrefix, int count) {
    callLog(rt, "postFromThread", JavaType::Void,
            {JavaValue::ofString(object), JavaValue::ofString(handler), JavaValue::ofString(argumentPrefix),
             JavaValue::ofInt(count)});
}

void awaitJavaThreads(JavaRuntime& rt) { callLog(rt, "awaitPosted", JavaType::Void); }

JavaMessageSink MessageCollector::sink() {
    // The lambda keeps a pointer to this collector, so the collector must outlive its use as a
    // runtime's sink.
    return [this](const std::string& object, const std::string& method, const std::string& argument) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back({object, method, argument});
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once.
        arrived_.notify_all();
    };
}

std::vector<PluginMessage> MessageCollector::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

// The count covers all messages since construction, not just new ones: with 3 held, waitFor(3,
// 1.0) returns true without waiting. It returns false if the time runs out first.
bool MessageCollector::waitFor(std::size_t count, double seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return messages_.size() >= count; });
}

}  // namespace bs::test
