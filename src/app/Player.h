#pragma once

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace bs {

// The player executable's body: starts the engine, opens the first scene and runs the frame loop
// (in a window, or headless with a fixed step). Returns the process exit code.
class Player {
public:
    static int run(const CommandLine& cmd);
    // Applies the command line's device overrides (identifier, language, platform, flags).
    static bool applyDeviceOverrides(const CommandLine& cmd);
    // Plays a battle with the autopilot; 0 win, 3 lose, 4 time out, 2 when the scene cannot open.
    static int autoplay(Engine& engine, const CommandLine& cmd);
};

}  // namespace bs
