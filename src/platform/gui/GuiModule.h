#pragma once

#include <functional>

#include "platform/core/EngineModule.h"
#include "platform/core/math.h"
#include "platform/gui/GuiContext.h"

namespace bs {

class Engine;

// Joins the immediate-mode GUI to the engine's frame: in the GUI hook it opens a pass at the current
// screen size with the frame's real delta, lets every component draw in onGui(), and closes the pass.
// The host feeds the pointer through context().setPointer() before the frame and, with a window, hands
// context().drawData() to the renderer after it.
class GuiModule : public EngineModule {
public:
    using ScreenSize = std::function<Vec2()>;

    explicit GuiModule(ScreenSize screenSize, const GuiContext::Options& options = {});
    static GuiModule& install(Engine& engine, ScreenSize screenSize, const GuiContext::Options& options = {});

    GuiContext& context() { return context_; }
    void guiPass() override;
    // After the canvas and every other module's GUI work.
    int order() const override { return 1000; }

private:
    GuiContext context_;
    ScreenSize screenSize_;
};

}  // namespace bs
