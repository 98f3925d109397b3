#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "support/TestWorld.h"

namespace bs::test {

// A world at 60 frames per second on an 800 x 600 screen with input and the canvas installed, and a
// root canvas "Canvas" at one pixel per unit.
class UiScene : public ::testing::Test {
public:
    UiScene() {
        Screen::setSize(800, 600);
        world.engine().addModule(std::make_unique<InputModule>());
        world.engine().addModule(std::make_unique<UiModule>());
        canvasObject = &world.create("Canvas");
        canvasObject->addComponent<RectTransform>();
        canvas = &canvasObject->addComponent<Canvas>();
    }
    ~UiScene() override { Screen::setSize(1280, 720); }

    // An element of the given pixel rectangle (bottom left origin) with both anchors at the parent's
    // lower left corner and the pivot in the middle.
    GameObject& element(const std::string& name, UiRect r, GameObject* parent = nullptr) {
        GameObject& go =
            world.engine().createGameObject(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = go.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = Vec2(0.f);
        rt.pivot = Vec2(0.5f);
        rt.sizeDelta = r.size();
        rt.setScreenPosition(r.center());
        return go;
    }
    GameObject& imageElement(const std::string& name, UiRect r, GameObject* parent = nullptr) {
        GameObject& go = element(name, r, parent);
        go.addComponent<Image>();
        return go;
    }

    // A full press and release at a point, each reported before its own frame.
    void click(Vec2 p) {
        Input::setPointerPosition(p);
        Input::setPointerDown(true);
        world.step();
        Input::setPointerDown(false);
        world.step();
    }

    TestWorld world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace bs::test
