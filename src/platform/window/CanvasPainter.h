#pragma once

#include <memory>

namespace bs {

class GuiContext;

// Draws with Dear ImGui's OpenGL3 backend in the current GL context: the canvas widgets (images as
// coloured rectangles, filled images by their share, texts in DejaVu) and the immediate-mode GUI's draw
// data. Keeps an ImGui context of its own, so the GUI's context is left alone.
class CanvasPainter {
public:
    CanvasPainter();
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Every graphic of every root canvas in draw order, over a screen of the given pixels.
    void drawCanvas(int screenWidth, int screenHeight);
    // Uploads the GUI's font atlas (once per context); before its pass, so the pass records the texture.
    void prepareGui(GuiContext& gui);
    // Draws the GUI's last pass.
    void drawGui(GuiContext& gui);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
