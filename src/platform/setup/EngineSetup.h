#pragma once

#include <memory>

#include "platform/core/Engine.h"

namespace bs {

// Starts an engine with every facility of the platform installed: scenes, settings, and the modules
// of physics, input, audio, GUI and rendering as they are available.
class EngineSetup {
public:
    static std::unique_ptr<Engine> start(Engine::Config config);
    // Registers the platform's component and asset types (once per process).
    static void registerTypes();
    // Closes the settings store; call before the engine goes.
    static void stop(std::unique_ptr<Engine>& engine);
};

}  // namespace bs
