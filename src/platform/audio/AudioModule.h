#pragma once

#include "platform/core/EngineModule.h"

namespace bs {

class Engine;

// Joins audio to the frame: at the end of each frame the listener follows the current AudioListener,
// every source pushes its changed fields and position, and the backend advances by the real time step.
class AudioModule : public EngineModule {
public:
    // Registers AudioSource and AudioListener for content (once per process).
    static void registerTypes();
    // Adds the module to the engine unless it is there already.
    static AudioModule& install(Engine& engine);

    void endOfFrame() override;
};

}  // namespace bs
