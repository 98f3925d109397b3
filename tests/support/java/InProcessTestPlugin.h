#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/java/InProcessJavaRuntime.h"

namespace bs::test {

// The C++ twin of plugin/java: defines on an in-process runtime the recording classes of
// PluginMethodTable.h and the control class com.broadside.testplugin.CallLog, with the same
// behaviour and the same JSON from CallLog.take() as the Java classes (see JavaTestPlugin.h).
class InProcessTestPlugin {
public:
    explicit InProcessTestPlugin(InProcessJavaRuntime& rt);
    ~InProcessTestPlugin();
    InProcessTestPlugin(const InProcessTestPlugin&) = delete;
    InProcessTestPlugin& operator=(const InProcessTestPlugin&) = delete;

private:
    JavaValue call(const std::string& cls, const std::string& method, JavaType result, bool namesObject,
                   std::span<const JavaValue> args);
    std::string take();
    void reset();
    void awaitPosted();
    void postFromThread(std::string object, std::string handler, std::string prefix, int count);

    InProcessJavaRuntime& rt_;
    std::mutex mutex_;
    std::string calls_;  // JSON objects, comma separated
    std::map<std::string, std::string> results_;
    std::map<std::string, std::string> throws_;
    std::multimap<std::string, std::pair<std::string, std::string>> messages_;
    std::vector<std::thread> threads_;
};

}  // namespace bs::test
