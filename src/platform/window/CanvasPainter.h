#pragma once

#include <memory>

namespace bs {

class GuiContext;

// Draws with Dear ImGui's OpenGL3 backend in the current GL context: the canvas widgets (images from
// their sprites, simple, nine-sliced or filled, tinted by their colour, their material and the state
// of the control that drives them; texts in DejaVu with Latin and Cyrillic glyphs, wrapped and aligned)
// and the immediate-mode GUI's draw data, then the canvases that sit above the GUI. Keeps an ImGui
// context of its own, so the GUI's context is left alone.
class CanvasPainter {
public:
    CanvasPainter();
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Every graphic of the root canvases below Canvas::kAboveGuiOrder in draw order, over a screen of
    // the given pixels.
    void drawCanvas(int screenWidth, int screenHeight);
    // The same for the root canvases at or above Canvas::kAboveGuiOrder.
    void drawAboveGui(int screenWidth, int screenHeight);
    // Uploads the GUI's font atlas (once per context); before its pass, so the pass records the texture.
    void prepareGui(GuiContext& gui);
    // Draws the GUI's last pass, then the canvases above it.
    void drawGui(GuiContext& gui);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
