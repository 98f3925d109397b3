/*
 * Stands in for the Java plugin classes inside the test process. The constructor defines each
 * method of the plugin table so that it ends in call(), which records the call as JSON, posts the
 * messages scripted for it and then throws or returns what was scripted. The call log class,
 * defined beside them, is the control side: tests use it to script outcomes, fetch the record and
 * start posting threads. Scripts, record and thread list share one mutex, which is released before
 * anything is posted, thrown or joined.
 */
#include "support/java/InProcessTestPlugin.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "support/java/PluginMethodTable.h"

namespace bs::test {
namespace {

using nlohmann::json;

// Writes each value as text next to its Java type, so that an int 1 and a string "1" stay
// distinguishable in the record.
json recordArg(const JavaValue& v) {
    switch (v.type) {
        case JavaType::Boolean: return {{"type", "boolean"}, {"value", v.boolean ? "true" : "false"}};
        case JavaType::Int: return {{"type", "int"}, {"value", std::to_string(v.integer)}};
        case JavaType::String: return {{"type", "java.lang.String"}, {"value", v.string}};
        case JavaType::Void: return {{"type", "void"}, {"value", ""}};
        case JavaType::Object: break;
    }
    // The null check must come first, as the lines below read the object's class name.
    if (!v.object) return {{"type", "null"}, {"value", "null"}};
    if (v.object->className() == "java.util.HashMap") {
        // Starting from an explicit array makes an empty map appear as [] and not as null.
        json entries = json::array();
        for (const auto& [k, value] : InProcessJavaRuntime::mapEntries(*v.object)) entries.push_back({k, value});
        return {{"type", "java.util.HashMap"}, {"entries", entries}};
    }
    return {{"type", v.object->className()}, {"value", InProcessJavaRuntime::textOf(v.object.get())}};
}

// Reads a scripted result text as Java's Boolean.parseBoolean and Integer.parseInt would.
JavaValue parseResult(const std::string& text, JavaType type) {
    if (type == JavaType::Boolean) {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Any text other than "true" in whatever case counts as false, "yes" and "1" included.
        return JavaValue::ofBoolean(lower == "true");
    }
    if (type == JavaType::Int) {
        std::int32_t v = 0;
        const char* begin = text.data();
        const char* end = begin + text.size();
        // from_chars accepts a leading minus but no plus, so "+7" has to lose its sign first.
        if (begin != end && *begin == '+') ++begin;
        const auto [ptr, ec] = std::from_chars(begin, end, v);
        // Rejects an empty text or a lone "+", a value out of range such as "2147483648", and
        // trailing characters as in "12x".
        if (begin == end || ec != std::errc() || ptr != end)
            throw JavaException("java.lang.NumberFormatException", "For input string: \"" + text + "\"");
        return JavaValue::ofInt(v);
    }
    if (type == JavaType::String) return JavaValue::ofString(text);
    return {};
}

// What a method returns when the test scripted nothing for it.
JavaValue defaultResult(JavaType type) {
    if (type == JavaType::Boolean) return JavaValue::ofBoolean(false);
    if (type == JavaType::Int) return JavaValue::ofInt(0);
    if (type == JavaType::String) return JavaValue::ofString("");
    return {};
}

}  // namespace

InProcessTestPlugin::InProcessTestPlugin(InProcessJavaRuntime& rt) : rt_(rt) {
    for (const PluginMethod& m : pluginMethods()) {
        // Copied into strings that the handler keeps, since it runs long after this loop. It also
        // keeps this, so the plugin must outlive calls into these classes.
        const std::string cls(m.cls), method(m.method), signature(m.signature);
        const JavaType result = javaTypeOfCode(jniReturnCode(signature));
        const bool namesObject = m.namesObject;
        rt.defineClass(cls).addStatic(method, signature, [this, cls, method, result, namesObject](std::span<const JavaValue> args) {
            return call(cls, method, result, namesObject, args);
        });
    }
    const std::string s = "Ljava/lang/String;";
    const auto text = [](std::span<const JavaValue> a, std::size_t i) { return InProcessJavaRuntime::textOf(a[i]); };
    InProcessJavaClass& log = rt.defineClass(std::string(kCallLogClass));
    log.addStatic("take", "()" + s, [this](std::span<const JavaValue>) { return JavaValue::ofString(take()); });
    log.addStatic("reset", "()V", [this](std::span<const JavaValue>) {
        reset();
        return JavaValue{};
    });
    log.addStatic("awaitPosted", "()V", [this](std::span<const JavaValue>) {
        awaitPosted();
        return JavaValue{};
    });
    log.addStatic("scriptResult", "(" + s + s + s + ")V", [this, text](std::span<const JavaValue> a) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The key has the form "class#method" that call() looks up. Scripting the same method
        // again replaces the earlier result.
        results_[text(a, 0) + "#" + text(a, 1)] = text(a, 2);
        return JavaValue{};
    });
    log.addStatic("scriptThrow", "(" + s + s + s + ")V", [this, text](std::span<const JavaValue> a) {
        std::lock_guard<std::mutex> lock(mutex_);
        throws_[text(a, 0) + "#" + text(a, 1)] = text(a, 2);
        return JavaValue{};
    });
    log.addStatic("scriptMessage", "(" + s + s + s + ")V", [this, text](std::span<const JavaValue> a) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Filed under the method name alone, so methods of the same name in different classes
        // trigger the same messages.
        messages_.emplace(text(a, 0), std::make_pair(text(a, 1), text(a, 2)));
        return JavaValue{};
    });
    log.addStatic("postFromThread", "(" + s + s + s + "I)V", [this, text](std::span<const JavaValue> a) {
        postFromThread(text(a, 0), text(a, 1), text(a, 2), a[3].integer);
        return JavaValue{};
    });
}

// The posting threads use this object, and destroying a thread that is still joinable would
// terminate the process.
InProcessTestPlugin::~InProcessTestPlugin() { awaitPosted(); }

JavaValue InProcessTestPlugin::call(const std::string& cls, const std::string& method, JavaType result,
                                    bool namesObject, std::span<const JavaValue> args) {
    json record = {{"class", cls}, {"method", method}, {"args", json::array()}};
    for (const JavaValue& a : args) record["args"].push_back(recordArg(a));
    std::vector<std::pair<std::string, std::string>> replies;
    std::string thrown, scripted;
    bool hasThrow = false, hasResult = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!calls_.empty()) calls_ += ',';
        // Invalid UTF-8 in an argument is replaced in the output; by default dump() would throw on
        // it.
        calls_ += record.dump(-1, ' ', false, json::error_handler_t::replace);
        const auto [first, last] = messages_.equal_range(method);
        for (auto it = first; it != last; ++it) replies.push_back(it->second);
        const std::string key = cls + "#" + method;
        if (const auto t = throws_.find(key); t != throws_.end()) hasThrow = true, thrown = t->second;
        if (const auto r = results_.find(key); r != results_.end()) hasResult = true, scripted = r->second;
    }
    // Messages go to the object named by the first argument if the table says the method takes
    // one, otherwise to the default object.
    const std::string object =
        namesObject && !args.empty() ? InProcessJavaRuntime::textOf(args[0]) : std::string(kDefaultMessageObject);
    // Posted before the throw, so a method scripted to fail still delivers its messages. A
    // scripted throw also wins over a scripted result.
    for (const auto& [handler, argument] : replies) rt_.post(object, handler, argument);
    if (hasThrow) throw JavaException("java.lang.IllegalStateException", thrown);
    return hasResult ? parseResult(scripted, result) : defaultResult(result);
}

std::string InProcessTestPlugin::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // calls_ holds the records joined by commas, so the brackets make it a JSON array, "[]" if
    // nothing was called. Taking empties the record but leaves the scripts in place.
    std::string out = "[" + calls_ + "]";
    calls_.clear();
    return out;
}

void InProcessTestPlugin::reset() {
    // Must precede the lock, because awaitPosted() takes the same mutex.
    awaitPosted();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    results_.clear();
    throws_.clear();
    messages_.clear();
}

void InProcessTestPlugin::awaitPosted() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Moves the list out so that the joins run unlocked. A thread registered meanwhile is left
        // for the next call.
        threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
}

void InProcessTestPlugin::postFromThread(std::string object, std::string handler, std::string prefix, int count) {
    // The thread owns its strings, as the parameters are gone once this function returns. Prefix
    // "m" with count 3 posts "m0", "m1" and "m2" in that order.
    std::thread t([this, object = std::move(object), handler = std::move(handler), prefix = std::move(prefix), count] {
        for (int i = 0; i < count; ++i) rt_.post(object, handler, prefix + std::to_string(i));
    });
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.push_back(std::move(t));
}

}  // namespace bs::test
