#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

// Finds the game camera by its TypeObject kind and keeps its camera component.
class FindCamera {
public:
    static bs::Ref<bs::Camera> camera;
    static bs::Camera* Find();
};
