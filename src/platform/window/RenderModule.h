#pragma once

#include <functional>
#include <memory>

#include "platform/core/EngineModule.h"
#include "platform/render/DrawStyle.h"

namespace bs {

class Camera;
class Engine;
class GameObject;
class GuiContext;

// Draws the frame into the current GL context: the main camera's view (its background as the sky, the
// sea around the camera, every object the styler gives a shape, particles and trails), then the canvas,
// and after the immediate-mode GUI pass that pass's draw data. Installed only when there is a window;
// without it the engine draws nothing.
class RenderModule : public EngineModule {
public:
    using Styler = std::function<DrawStyle(const GameObject&)>;

    struct Stats {
        int objectsDrawn = 0;
        int particlesDrawn = 0;
        int trailsDrawn = 0;
        int graphicsFrames = 0;
    };

    // Needs the window's GL context current; `gui` may be null.
    RenderModule(Styler styler, GuiContext* gui);
    ~RenderModule() override;
    static RenderModule& install(Engine& engine, Styler styler, GuiContext* gui);

    void render() override;
    void guiPass() override;
    // After the GUI module's pass, so its draw data is this frame's.
    int order() const override { return 2000; }

    const Stats& lastFrame() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace bs
