#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bs {

class Engine;
class GuiContext;

// A desktop window with an OpenGL 3.3 core context. It turns the window's events into the engine's
// input (keys; the first gamepad's left stick, its d-pad as the arrow keys and its buttons as
// JoystickButton0.. with the back and start buttons also reported as Escape, its right stick moving the
// mouse pointer and its A button pressing it; the mouse or the first touch as the pointer and further
// fingers as touches, in drawable pixels, so a HiDPI window hits what it draws), the screen size and
// the application notifications: losing the focus or being minimised pauses the application
// (notifyFocus / notifyPause), getting it back resumes it. F11 switches to fullscreen and back.
class Window {
public:
    struct Options {
        std::string title = "Broadside";
        int width = 1280;
        int height = 720;
        bool vsync = true;
        bool resizable = true;
        // SDL falls back to its offscreen driver when there is no display; such a window is seen by nobody,
        // so it is refused unless asked for here or by SDL_VIDEODRIVER=offscreen (screenshots, tests).
        bool allowOffscreen = false;
    };
    // What the events of one poll asked for.
    struct PollResult {
        bool closeRequested = false;  // the window was closed
        bool focusLost = false;       // the window lost the focus or was minimised during this poll
    };

    // Null (and `error` filled) when no video driver or no GL 3.3 context is available.
    static std::unique_ptr<Window> open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event. `gui` (may be null) gets the pointer in its own top-left coordinates.
    PollResult pollEvents(Engine& engine, GuiContext* gui);
    void swapBuffers();
    // Seconds since the last call (the first call: since the window opened), from the performance counter.
    double elapsedSeconds();

    int drawableWidth() const;
    int drawableHeight() const;
    // The back buffer's pixels, RGBA, first row at the top.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    // Writes readPixels() as a PNG; false on failure.
    bool saveScreenshot(const std::string& path) const;
    // The video driver SDL picked ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;

    // Drawable pixels per window unit (above 1 on a HiDPI screen).
    float pixelScale() const;
    bool fullscreen() const;
    // Resizes the window (window units) and the screen with it.
    void setSize(int width, int height);
    void setFullscreen(bool on);
    // The system clipboard; false when it would not take the text.
    static bool setClipboardText(const std::string& text);
    static std::string clipboardText();

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
