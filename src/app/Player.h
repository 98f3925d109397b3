#pragma once

#include "app/CommandLine.h"

namespace bs {

// The player executable's body: starts the engine, opens the first scene and runs the frame loop
// (in a window, or headless with a fixed step). Returns the process exit code.
class Player {
public:
    static int run(const CommandLine& cmd);
    // Applies the command line's device overrides (identifier, language, platform, flags).
    static bool applyDeviceOverrides(const CommandLine& cmd);
};

}  // namespace bs
