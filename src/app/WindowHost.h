#pragma once

#include <memory>

#include "app/CommandLine.h"

namespace bs {

class Engine;
class Window;

// Plays in a desktop window: the start-up flow to the menu, battles started from the menu's Play
// button (or by the autopilot with --autoplay), the frame loop on the real clock, the end-of-match
// overlay whose button or Enter returns to the menu, and an optional screenshot after a number of frames.
// The desktop plugin's ads and consent dialogs are drawn over everything and answered by the player; its
// shared texts go to the system clipboard. Escape (or a gamepad's back or start button) presses the
// topmost BackButton on screen (closing a panel), else the battle's pause button; losing the focus
// presses the pause button too.
class WindowHost {
public:
    // Opens the window and installs the renderer; null (with the reason logged) when there is no display.
    static std::unique_ptr<WindowHost> open(Engine& engine, const CommandLine& cmd);
    ~WindowHost();

    // Runs until the window closes (or the frame count / screenshot is done); returns the exit code.
    int run(const CommandLine& cmd);

    // What Escape does; true when it pressed something.
    bool back();
    // Presses the battle's pause button when one can be pressed.
    bool pauseBattle();
    bool overlayShowing() const;

private:
    WindowHost(Engine& engine, std::unique_ptr<Window> window);

    Engine& engine_;
    std::unique_ptr<Window> window_;
};

}  // namespace bs
