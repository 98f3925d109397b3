#pragma once

#include <memory>

#include "platform/core/math.h"

namespace bs {

class Material;

// Scene-wide look: the sun, fog and the skybox cameras use when they have none of their own.
class RenderSettings {
public:
    static Vec3 sunDirection();  // towards the sun, normalised
    static void setSunDirection(const Vec3& d);
    static bool fog;
    static Color fogColor;
    static float fogStartDistance;
    static float fogEndDistance;
    // A "Skybox" material (a gradient from the ground through the horizon to the zenith).
    static std::shared_ptr<Material> skybox();
    static void setSkybox(std::shared_ptr<Material> m);

    // The defaults of a new engine.
    static void reset();
};

}  // namespace bs
