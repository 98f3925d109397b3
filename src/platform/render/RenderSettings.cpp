/*
 * Holds the scene's sun direction, fog and fallback skybox as shared values. The fog fields are
 * open to direct writes, while the sun and skybox go through setters. The defaults appear both in
 * the initialisers and in reset(), so the two must change together.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"

namespace bs {
namespace {

Vec3 gSun = glm::normalize(Vec3(-0.35f, 0.85f, -0.4f));
std::shared_ptr<Material> gSkybox;

std::shared_ptr<Material> defaultSkybox() {
    auto m = std::make_shared<Material>("Skybox");
    m->setColor("_SkyTint", {0.28f, 0.49f, 0.78f, 1.f});
    m->setColor("_HorizonColor", {0.78f, 0.86f, 0.92f, 1.f});
    m->setColor("_GroundColor", {0.36f, 0.45f, 0.52f, 1.f});
    return m;
}

}  // namespace

bool RenderSettings::fog = true;
Color RenderSettings::fogColor{0.384f, 0.503f, 0.641f, 1.f};
float RenderSettings::fogStartDistance = 147.f;
float RenderSettings::fogEndDistance = 420.f;

Vec3 RenderSettings::sunDirection() { return gSun; }

void RenderSettings::setSunDirection(const Vec3& d) {
    const float len = glm::length(d);
    // A zero-length or non-finite vector is ignored and the previous direction kept, so gSun stays
    // normalised.
    if (len > 1e-6f && std::isfinite(len)) gSun = d / len;
}

std::shared_ptr<Material> RenderSettings::skybox() {
    // Created on first request. Setting a null skybox, or calling reset(), therefore brings the
    // default back at the next call.
    if (!gSkybox) gSkybox = defaultSkybox();
    return gSkybox;
}

void RenderSettings::setSkybox(std::shared_ptr<Material> m) { gSkybox = std::move(m); }

void RenderSettings::reset() {
    gSun = glm::normalize(Vec3(-0.35f, 0.85f, -0.4f));
    gSkybox.reset();
    fog = true;
    fogColor = {0.384f, 0.503f, 0.641f, 1.f};
    fogStartDistance = 147.f;
    fogEndDistance = 420.f;
}

}  // namespace bs
