#pragma once

#include <memory>

#include "platform/java/InProcessJavaRuntime.h"

namespace bs {

class DesktopPlugin;
class Engine;

// The native plugin of desktop play: the in-process Java runtime with the substitute plugin behind its
// Java classes, installed as the runtime every bridge uses; plugin messages go to the engine's queue.
// Keep it until the engine has stopped: the plugin inside the engine posts through this runtime.
class PluginHost {
public:
    // headless: ad overlays close on their own when their countdown ends, consent comes from the script.
    static std::unique_ptr<PluginHost> install(Engine& engine, bool headless);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    InProcessJavaRuntime& runtime() { return runtime_; }
    DesktopPlugin& plugin() { return *plugin_; }

private:
    PluginHost() = default;

    InProcessJavaRuntime runtime_;
    std::shared_ptr<DesktopPlugin> plugin_;
};

}  // namespace bs
