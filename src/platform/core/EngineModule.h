#pragma once

namespace bs {

class Component;
class GameObject;

// A facility that joins the frame (physics, input, scenes, rendering, GUI, audio). The engine calls the
// hooks in the frame order written in docs/architecture.md.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Inside each physics step, after fixedUpdate() and the routines waiting for a physics step.
    virtual void physicsStep(float /*dt*/) {}
    // Before the updates: input sampling.
    virtual void sampleInput() {}
    // Before the updates, after input: scene loads that are due take effect.
    virtual void applySceneLoads() {}
    // After lateUpdate: cameras render and the canvas draws.
    virtual void render() {}
    // The immediate-mode GUI pass: open it, call Engine::dispatchGui(), close it.
    virtual void guiPass() {}
    // Last thing of the frame, before dead objects are freed.
    virtual void endOfFrame() {}
    // A component is being destroyed (while its memory is still valid).
    virtual void componentDestroyed(Component&) {}
    // Sorting key: lower runs first inside each hook.
    virtual int order() const { return 0; }
};

}  // namespace bs
