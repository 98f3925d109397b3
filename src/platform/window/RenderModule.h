#pragma once

#include <memory>

#include "platform/core/EngineModule.h"
#include "platform/render/RenderBackend.h"

namespace bs {

class Camera;
class Engine;
class GuiContext;

// Draws the frame into the current GL context: every enabled camera in depth order (what content gives a
// MeshFilter and a MeshRenderer, culled by the camera; particles and trails; the sky), then the canvas,
// and after the immediate-mode GUI pass that pass's draw data. It is the render pipeline's backend, so a
// camera rendered on request (a water reflection's mirror) draws into its target texture. Installed only
// when there is a window; without it the engine draws nothing.
class RenderModule : public EngineModule, public RenderBackend {
public:
    struct Stats {
        int objectsDrawn = 0;     // by cameras that draw to the screen
        int offscreenObjectsDrawn = 0;  // by cameras that draw into textures
        int camerasRendered = 0;
        int particlesDrawn = 0;
        int trailsDrawn = 0;
        int trianglesDrawn = 0;
        int graphicsFrames = 0;
    };

    // Needs the window's GL context current; `gui` may be null.
    explicit RenderModule(GuiContext* gui);
    ~RenderModule() override;
    static RenderModule& install(Engine& engine, GuiContext* gui);

    void render() override;
    void guiPass() override;
    // After the GUI module's pass, so its draw data is this frame's.
    int order() const override { return 2000; }

    void drawCamera(Camera& camera, const CameraView& view) override;

    const Stats& lastFrame() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace bs
