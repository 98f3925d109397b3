/*
 * Gives render tests a world with quick ways to place cameras and boxes, and a backend that notes
 * down what it is asked to draw. A test can read the recorded draws after a render, or call
 * visibleTo() to run the culling alone.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderPipeline.h"
#include "support/TestWorld.h"

namespace bs::test {

// Records what each camera render handed the backend.
struct RecordingBackend : RenderBackend {
    struct Draw {
        Camera* camera;
        std::vector<std::string> visible;
        bool invertCulling;
    };
    std::vector<Draw> draws;

    // Becomes the current backend for its lifetime. The destructor sets none rather than the
    // previous one, so recorders should not overlap.
    RecordingBackend() { RenderBackend::setCurrent(this); }
    ~RecordingBackend() override { RenderBackend::setCurrent(nullptr); }
    void drawCamera(Camera& camera, const CameraView& view) override {
        // The culling flag is global pipeline state, so it is read now, during the draw. Names are
        // copied, so a record stays readable after its renderers are gone; the camera is kept as a
        // bare pointer.
        Draw d{&camera, {}, RenderPipeline::invertCulling()};
        for (MeshRenderer* r : view.visible) d.visible.push_back(r->gameObject().name());
        draws.push_back(std::move(d));
    }
};

// A headless world with helpers to place cameras and boxes.
struct RenderScene {
    TestWorld world;

    Camera& camera(const Vec3& eye, const Vec3& target, float farClip = 1000.f) {
        GameObject& go = world.create("Camera");
        go.transform().setPosition(eye);
        go.transform().lookAt(target);
        auto& cam = go.addComponent<Camera>();
        cam.farClipPlane = farClip;
        // Fixes the view's width, so what is visible does not depend on a window or target size.
        cam.aspectOverride = 16.f / 9.f;
        return cam;
    }

    GameObject& box(const std::string& name, const Vec3& at, bool isStatic = false, float side = 2.f, int layer = 0) {
        // Held until position, layer, mesh and the static flag are set, so the renderer starts out
        // with its final values.
        GameObject& go = world.engine().createHeldGameObject(name);
        go.transform().setPosition(at);
        go.setLayer(layer);
        auto& f = go.addComponent<MeshFilter>();
        f.mesh = MeshFilter::Builder::Box;
        f.size = Vec3(side);
        go.addComponent<MeshRenderer>().isStatic = isStatic;
        world.engine().finishConstruction(go);
        return go;
    }

    static std::vector<std::string> visibleTo(const Camera& cam, RendererIndex::Stats* stats = nullptr) {
        CameraView view;
        RenderPipeline::cull(cam, view, stats);
        std::vector<std::string> names;
        for (MeshRenderer* r : view.visible) names.push_back(r->gameObject().name());
        return names;
    }
};

}  // namespace bs::test
