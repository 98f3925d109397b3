#pragma once

#include <memory>

#include "platform/core/EngineModule.h"

namespace bs {

class DesktopPlugin;

// Advances the plugin's clock by the frame's unscaled delta before the frame's messages are delivered,
// so what the plugin sends on a step reaches the game in the same frame.
class DesktopPluginModule : public EngineModule {
public:
    explicit DesktopPluginModule(std::shared_ptr<DesktopPlugin> plugin) : plugin_(std::move(plugin)) {}

    void setPlugin(std::shared_ptr<DesktopPlugin> plugin) { plugin_ = std::move(plugin); }
    const std::shared_ptr<DesktopPlugin>& plugin() const { return plugin_; }

    void sampleInput() override;

private:
    std::shared_ptr<DesktopPlugin> plugin_;
};

}  // namespace bs
