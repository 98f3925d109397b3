#include "app/PluginHost.h"

#include "desktop/DesktopPluginInstall.h"
#include "platform/core/Engine.h"

namespace bs {

std::unique_ptr<PluginHost> PluginHost::install(Engine& engine, bool headless) {
    std::unique_ptr<PluginHost> host(new PluginHost());
    // Messages may come from a plugin thread, and after the engine has gone they have nowhere to go.
    host->runtime_.setMessageSink([](const std::string& object, const std::string& method, const std::string& argument) {
        if (Engine::exists()) Engine::current().postMessage(object, method, argument);
    });
    DesktopPluginOptions options;
    options.headless = headless;
    host->plugin_ = installDesktopPlugin(engine, host->runtime_, options);
    JavaRuntime::setCurrent(&host->runtime_);
    return host;
}

PluginHost::~PluginHost() {
    if (JavaRuntime::current() == &runtime_) JavaRuntime::setCurrent(nullptr);
    runtime_.setMessageSink({});
}

}  // namespace bs
