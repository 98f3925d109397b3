#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bs {

class Engine;
class GuiContext;

// A desktop window with an OpenGL 3.3 core context. It turns the window's events into the engine's
// input (keys, the first gamepad's left stick, the mouse or first touch as the pointer), the screen size
// and the application notifications (focus, pause on minimise).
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
        bool closeRequested = false;  // the window was closed or Escape pressed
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

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
