#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/bridge/INativeBridge.h"
#include "support/java/JavaTestPlugin.h"

namespace bridgetest {

// A log line a bridge writes: through the SDK core's logger ("QuorEvents: " first) only while its
// debug mode is on, or straight to the engine log whatever the mode.
struct Line {
    std::string text;
    bool always = false;
};

// One operation of the native bridge interface and what each platform's bridge does with it.
struct BridgeOp {
    std::string name;
    // Calls the operation and answers its result as text: "True"/"False", decimal, the text itself,
    // or nothing for an operation without a result.
    std::function<std::string(QuorEvents::INativeBridge&)> run;
    // The Java method of com.kelvo.events.Event and its arguments; no method: no Java call.
    std::string method;
    std::vector<bs::test::RecordedArg> args;
    // What the plugin is scripted to answer, and the result the bridge then gives.
    std::string script;
    std::string result;
    // The result when the Java side fails.
    std::string failure;
    // "{}" stands for the result text.
    Line android;
    Line mac;
    Line uwp;
};

// Every operation, in the interface's order. The screen orientation is LandscapeLeft while they run.
const std::vector<BridgeOp>& bridgeOps();

std::string withValue(const std::string& text, const std::string& value);

}  // namespace bridgetest
