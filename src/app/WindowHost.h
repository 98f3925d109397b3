#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace bs {

class Engine;
class Window;

// Plays in a desktop window: the start-up flow to the menu, battles started from the menu's Play
// button (or by the autopilot with --autoplay), the frame loop on the real clock, the end-of-match
// overlay whose button or Enter returns to the menu, and an optional screenshot after a number of frames.
class WindowHost {
public:
    // Opens the window and installs the renderer; null (with the reason logged) when there is no display.
    static std::unique_ptr<WindowHost> open(Engine& engine, const CommandLine& cmd);
    ~WindowHost();

    // Runs until the window closes (or the frame count / screenshot is done); returns the exit code.
    int run(const CommandLine& cmd);

private:
    WindowHost(Engine& engine, std::unique_ptr<Window> window);

    Engine& engine_;
    std::unique_ptr<Window> window_;
};

}  // namespace bs
