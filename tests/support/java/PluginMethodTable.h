#pragma once

#include <span>
#include <string_view>

namespace bs::test {

inline constexpr std::string_view kEventClass = "com.kelvo.events.Event";
inline constexpr std::string_view kEventGeneratorClass = "com.kelvo.analytics.EventGenerator";
// The test-control class of the recording plugin (take, scriptResult, scriptThrow, ...).
inline constexpr std::string_view kCallLogClass = "com.broadside.testplugin.CallLog";
// Where a scripted message goes when the call names no object.
inline constexpr std::string_view kDefaultMessageObject = "QuorEvents";

// One static method of the recording plugin. The Java classes in plugin/java and the in-process
// recording classes both follow this table; a test over the JVM checks that the jar has every row.
struct PluginMethod {
    std::string_view cls;
    std::string_view method;
    std::string_view signature;
    // The first argument is the name of the object the plugin answers (gameObjectName).
    bool namesObject = false;
};

std::span<const PluginMethod> pluginMethods();

}  // namespace bs::test
