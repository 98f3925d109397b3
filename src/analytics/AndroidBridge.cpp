/*
 * Forwards analytics events to static methods of a Java class and, in debug mode, logs a line for
 * them. StartApp() has to find the class first; until it has, call() drops events without a log
 * entry. The event methods wrap their arguments as Java values and go through call(), which adds
 * the event data as a Java map and catches whatever is thrown. The class handle and the runtime it
 * came from are static, so all bridges share them, and they are set and cleared as a pair.
 */
#include "analytics/AndroidBridge.h"

#include <exception>
#include <stdexcept>

namespace Countora {

bs::JavaClassRef AndroidBridge::eventGenerator;

namespace {

// The runtime the class handle was found in: a handle is only good for the runtime that made it.
bs::JavaRuntime* handleRuntime = nullptr;

// Throws rather than returning null, so it belongs inside the try blocks of StartApp() and call(),
// which log the failure.
bs::JavaRuntime& runtime() {
    bs::JavaRuntime* rt = bs::JavaRuntime::current();
    if (rt == nullptr)
        throw bs::JavaException("java.lang.IllegalStateException", "no Java runtime installed");
    return *rt;
}

// Copies the data into a new java.util.HashMap, one put per entry, with key and value both
// crossing as Java strings. A null map or a missing put method throws, and call() then logs it and
// skips the event.
bs::JavaObjectRef hashMapOf(bs::JavaRuntime& rt, const EventData& data) {
    bs::JavaObjectRef map = rt.newObject("java.util.HashMap");
    if (!map) throw bs::JavaException("java.lang.NullPointerException", "new java.util.HashMap gave null");
    // The signature names plain Object for both parameters and the result because Java generics
    // are erased at run time.
    const bs::JavaMethodRef put = rt.findMethod(*map, "put", AndroidBridge::kPutSignature);
    if (!put) throw bs::JavaException("java.lang.NoSuchMethodError", "java.util.HashMap.put");
    for (const auto& [key, value] : data) {
        bs::JavaObjectRef javaKey = rt.newString(key);
        bs::JavaObjectRef javaValue = rt.newString(value);
        const bs::JavaValue args[] = {bs::JavaValue::ofObject(javaKey), bs::JavaValue::ofObject(javaValue)};
        rt.callMethod(*map, *put, args);
    }
    return map;
}

}  // namespace

AndroidBridge::AndroidBridge() : logger_(QuorLogging::QuorLogger::GetInstance("Countora: ")) {}

void AndroidBridge::ResetStatics() {
    eventGenerator.reset();
    handleRuntime = nullptr;
}

// The text is already built when the mode is tested here, so callers with costly text test
// debugMode_ themselves.
void AndroidBridge::debug(const std::string& line) {
    if (debugMode_) logger_.Log(line);
}

void AndroidBridge::StartApp() {
    try {
        bs::JavaRuntime& rt = runtime();
        bs::JavaClassRef found = rt.findClass(kEventGeneratorClass);
        if (!found) throw bs::JavaException("java.lang.ClassNotFoundException", kEventGeneratorClass);
        // Both statics change only after the look-up has succeeded, so a throw above leaves the
        // earlier pair intact and still matching.
        eventGenerator = std::move(found);
        handleRuntime = &rt;
    } catch (const std::exception& e) {
        logger_.LogException(e);
    } catch (...) {
        // LogException() is given a std::exception, so a thrown value of another type is replaced
        // by one.
        logger_.LogException(std::runtime_error("unknown failure while looking up the analytics plugin"));
    }
    debug(lines_.StartApp());
}

// Makes no Java call; the debug line is its whole effect.
void AndroidBridge::PauseApp() {
    debug(lines_.PauseApp());
}

// Takes the arguments by value so that the map can be appended as the last one: LogEvent("win",
// data) calls generateLogEvent with "win" and the map. Null data adds nothing, which is how the
// forms without data share the same Java method name.
void AndroidBridge::call(const char* method, std::vector<bs::JavaValue> args, const EventData* data) {
    if (!eventGenerator) return;
    try {
        bs::JavaRuntime& rt = runtime();
        // A handle from a runtime that has since been replaced must not reach the new one.
        if (&rt != handleRuntime)
            throw bs::JavaException("java.lang.IllegalStateException",
                                    std::string(kEventGeneratorClass) + " was found in another Java runtime");
        if (data != nullptr) args.push_back(bs::JavaValue::ofObject(hashMapOf(rt, *data)));
        rt.callStatic(*eventGenerator, method, bs::JavaType::Void, args);
    } catch (const std::exception& e) {
        logger_.LogException(e);
    } catch (...) {
        logger_.LogException(std::runtime_error(std::string("unknown failure in ") + method));
    }
}

void AndroidBridge::StartScene(int sceneID, const std::string& sceneName) {
    call("generateStartSceneEvent", {bs::JavaValue::ofInt(sceneID), bs::JavaValue::ofString(sceneName)},
         nullptr);
    debug(lines_.StartScene(sceneID, sceneName));
}

void AndroidBridge::ButtonClick(const std::string& buttonName) {
    call("generateButtonClickEvent", {bs::JavaValue::ofString(buttonName)}, nullptr);
    debug(lines_.ButtonClick(buttonName));
}

void AndroidBridge::GameOver(const std::string& mode) {
    call("generateGameOverEvent", {bs::JavaValue::ofString(mode)}, nullptr);
    debug(lines_.GameOver(mode));
}

void AndroidBridge::LootAppend(const std::string& name, int volume) {
    call("generateLootAppendEvent", {bs::JavaValue::ofString(name), bs::JavaValue::ofInt(volume)}, nullptr);
    debug(lines_.LootAppend(name, volume));
}

// The Java method takes the target before the volume, unlike this one: ("gold", 5, "sail") is sent
// as "gold", "sail", 5. The debug line leaves the target out.
void AndroidBridge::LootConsume(const std::string& name, int volume, const std::string& target) {
    call("generateLootConsumeEvent",
         {bs::JavaValue::ofString(name), bs::JavaValue::ofString(target), bs::JavaValue::ofInt(volume)},
         nullptr);
    debug(lines_.LootConsume(name, volume));
}

void AndroidBridge::StartLevel(const std::string& name, const std::string& mode) {
    call("generateStartLevelEvent", {bs::JavaValue::ofString(name), bs::JavaValue::ofString(mode)}, nullptr);
    debug(lines_.StartLevel(name, mode));
}

void AndroidBridge::LevelWin(const std::string& name, const std::string& mode) {
    // Java methods are found by these strings, so their uneven word order (WinLevel here,
    // LevelLose below) must stay in step with the Java class.
    call("generateWinLevelEvent", {bs::JavaValue::ofString(name), bs::JavaValue::ofString(mode)}, nullptr);
    debug(lines_.LevelWin(name, mode));
}

void AndroidBridge::LevelLose(const std::string& name, const std::string& mode) {
    call("generateLevelLoseEvent", {bs::JavaValue::ofString(name), bs::JavaValue::ofString(mode)}, nullptr);
    debug(lines_.LevelLose(name, mode));
}

void AndroidBridge::LogEvent(const std::string& logEventName) {
    call("generateLogEvent", {bs::JavaValue::ofString(logEventName)}, nullptr);
    debug(lines_.LogEvent(logEventName));
}

void AndroidBridge::LogEvent(const std::string& logEventName, const EventData& data) {
    call("generateLogEvent", {bs::JavaValue::ofString(logEventName)}, &data);
    // Testing the mode first spares the toJson() when debugging is off.
    if (debugMode_) debug(lines_.LogEvent(logEventName, data.toJson()));
}

void AndroidBridge::LogTimedEvent(const std::string& timedEventName) {
    call("generateLogTimedEvent", {bs::JavaValue::ofString(timedEventName)}, nullptr);
    debug(lines_.LogTimedEvent(timedEventName));
}

void AndroidBridge::LogTimedEvent(const std::string& timedEventName, const EventData& data) {
    call("generateLogTimedEvent", {bs::JavaValue::ofString(timedEventName)}, &data);
    if (debugMode_) debug(lines_.LogTimedEvent(timedEventName, data.toJson()));
}

// Sends the name alone; no duration is measured on this side.
void AndroidBridge::EndTimedEvent(const std::string& timedEventName) {
    call("generateEndTimedEvent", {bs::JavaValue::ofString(timedEventName)}, nullptr);
    debug(lines_.EndTimedEvent(timedEventName));
}

void AndroidBridge::SetCustomData(const EventData& data) {
    // With no other arguments, the map becomes the first and only one.
    call("generateSetCustomData", {}, &data);
    if (debugMode_) debug(lines_.SetCustomData(data.toJson()));
}

}  // namespace Countora
