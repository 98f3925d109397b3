#include "platform/window/RenderModule.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SphereMeshBuilder.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WaterGridBuilder.h"
#include "platform/window/CanvasPainter.h"
#include "platform/window/GlMesh.h"
#include "platform/window/GlProgram.h"

namespace bs {
namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uSpecular;
uniform float uLit;
uniform float uRound;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // Wrapped light: faces turned away keep some light, as thin sails and a bright sky would give.
    float diffuse = clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
    vec3 color = mix(vColor.rgb, vColor.rgb * (0.45 + 0.65 * diffuse), uLit);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(uLightDirection + toEye);
    color += uSpecular * pow(max(dot(n, halfway), 0.0), 48.0) * vec3(1.0, 0.97, 0.9);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
    // Billboards carry their corner in the normal's xy: round them off into soft discs.
    float edge = mix(1.0, 1.0 - smoothstep(0.55, 1.0, length(vNormal.xy)), uRound);
    fragColor = vec4(mix(color, uFogColor, fog * fog), vColor.a * edge);
}
)";

const Vec3 kLightDirection = glm::normalize(Vec3(-0.35f, 0.85f, -0.4f));

Color fogColor(const Color& sky) { return math::lerp(sky, Color{0.62f, 0.75f, 0.85f, 1.f}, 0.45f); }

std::string styleKey(const DrawStyle& s) {
    char buf[512];
    auto c = [](const Color& k) { return static_cast<int>(k.r * 255) * 65536 + static_cast<int>(k.g * 255) * 256 + static_cast<int>(k.b * 255); };
    switch (s.shape) {
        case DrawStyle::Shape::Hull:
            std::snprintf(buf, sizeof buf, "h%.2f,%.2f,%.2f|%d,%d,%d,%d,%d,%d", s.size.x, s.size.y, s.size.z, c(s.hull.hull),
                          c(s.hull.bottom), c(s.hull.deck), c(s.hull.mast), c(s.hull.sail), c(s.hull.flag));
            break;
        case DrawStyle::Shape::Island:
            std::snprintf(buf, sizeof buf, "i%.2f|%u|%d,%d,%d,%d,%d", s.size.x, s.variant, c(s.island.sand), c(s.island.grass),
                          c(s.island.rock), c(s.island.trunk), c(s.island.leaves));
            break;
        case DrawStyle::Shape::Ball: std::snprintf(buf, sizeof buf, "b%.3f|%d", s.size.x, c(s.ball)); break;
        case DrawStyle::Shape::None: return {};
    }
    return buf;
}

MeshData buildMesh(const DrawStyle& s) {
    switch (s.shape) {
        case DrawStyle::Shape::Hull: return HullMeshBuilder::build(s.size, s.hull);
        case DrawStyle::Shape::Island: return IslandMeshBuilder::build(s.size.x, s.variant, s.island);
        case DrawStyle::Shape::Ball: return SphereMeshBuilder::build(s.size.x, 8, 12, s.ball);
        case DrawStyle::Shape::None: break;
    }
    return {};
}

}  // namespace

struct RenderModule::Impl {
    Styler styler;
    GuiContext* gui = nullptr;
    GlProgram lit{kLitVertex, kLitFragment};
    GlMesh water;
    GlMesh effects;
    CanvasPainter canvas;
    std::map<std::string, std::unique_ptr<GlMesh>> meshes;

    GlMesh& meshFor(const DrawStyle& s) {
        auto& slot = meshes[styleKey(s)];
        if (!slot) {
            slot = std::make_unique<GlMesh>();
            slot->upload(buildMesh(s));
        }
        return *slot;
    }

    void addBillboard(MeshData& m, const Vec3& c, const Vec3& right, const Vec3& up, float size, const Color& color) {
        const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const Vec3 corners[] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const Vec3 uv[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (int k = 0; k < 4; ++k) m.vertices.push_back({corners[k], uv[k], color});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    int addTrail(MeshData& m, const TrailRenderer& trail, const Vec3& eye) {
        const auto& points = trail.points();
        if (points.size() < 2) return 0;
        const float now = Time::time();
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec3 p = points[i].position;
            const Vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            Vec3 side = glm::cross(along, eye - p);
            const float len = glm::length(side);
            side = len > 1e-6f ? side / len : math::kRight;
            const float age = trail.time > 0 ? math::clamp01((now - points[i].birthTime) / trail.time) : 1.f;
            const Color col = math::lerp(trail.startColor, trail.endColor, age);
            const float w = trail.widthAt(static_cast<int>(i)) * 0.5f;
            m.vertices.push_back({p - side * w, Vec3(0.f), col});
            m.vertices.push_back({p + side * w, Vec3(0.f), col});
        }
        for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
            const std::uint32_t a = base + 2 * i;
            m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        return 1;
    }
};

RenderModule::RenderModule(Styler styler, GuiContext* gui) : impl_(std::make_unique<Impl>()) {
    impl_->styler = std::move(styler);
    impl_->gui = gui;
}

RenderModule::~RenderModule() = default;

RenderModule& RenderModule::install(Engine& engine, Styler styler, GuiContext* gui) {
    if (RenderModule* existing = engine.module<RenderModule>()) return *existing;
    auto m = std::make_unique<RenderModule>(std::move(styler), gui);
    RenderModule& ref = *m;
    engine.addModule(std::move(m));
    return ref;
}

void RenderModule::render() {
    Impl& s = *impl_;
    stats_ = {};
    const int w = Screen::width(), h = Screen::height();
    glViewport(0, 0, w, h);
    Camera* cam = Camera::main();
    const Color sky = cam ? cam->backgroundColor : Color{0.19f, 0.30f, 0.47f, 1.f};
    glClearColor(sky.r, sky.g, sky.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        const Mat4 viewProjection = cam->projectionMatrix() * cam->viewMatrix();
        const Vec3 eye = cam->transform().position();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        s.lit.use();
        s.lit.set("uViewProjection", viewProjection);
        s.lit.set("uLightDirection", kLightDirection);
        s.lit.set("uCameraPosition", eye);
        const Color fog = fogColor(sky);
        s.lit.set("uFogColor", Vec3(fog.r, fog.g, fog.b));
        s.lit.set("uFogEnd", std::min(cam->farClipPlane, 420.f));
        s.lit.set("uFogStart", std::min(cam->farClipPlane, 420.f) * 0.35f);
        s.lit.set("uLit", 1.f);
        s.lit.set("uRound", 0.f);

        s.lit.set("uModel", Mat4(1.f));
        s.lit.set("uSpecular", 0.35f);
        s.water.upload(WaterGridBuilder::build(eye, 840.f, 140, Time::time(), {}), true);
        s.water.draw();

        s.lit.set("uSpecular", 0.f);
        Engine& engine = Engine::current();
        const auto& objects = engine.allObjects();
        const std::size_t n = objects.size();
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* go = objects[i].get();
            if (!go || !go->alive() || go->isTemplate() || !go->activeInHierarchy()) continue;
            const DrawStyle style = s.styler ? s.styler(*go) : DrawStyle{};
            if (style.shape == DrawStyle::Shape::None) continue;
            for (const auto& c : go->components())
                if (c && c->alive()) engine.dispatchWillRender(*c);
            if (!go->alive() || !go->activeInHierarchy()) continue;
            const Transform& t = go->transform();
            s.lit.set("uModel", glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation()));
            s.meshFor(style).draw();
            ++stats_.objectsDrawn;
        }

        MeshData fx;
        const Vec3 right = cam->transform().right(), up = cam->transform().up();
        for (ParticleSystem* ps : engine.findObjectsOfType<ParticleSystem>()) {
            for (const auto& p : ps->particles()) {
                Color c = p.color;
                if (p.startLifetime > 0) c.a *= math::clamp01(p.remainingLifetime / p.startLifetime * 1.5f);
                s.addBillboard(fx, ps->worldPosition(p), right, up, p.size, c);
                ++stats_.particlesDrawn;
            }
        }
        for (TrailRenderer* tr : engine.findObjectsOfType<TrailRenderer>()) stats_.trailsDrawn += s.addTrail(fx, *tr, eye);
        if (!fx.indices.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            s.lit.set("uModel", Mat4(1.f));
            s.lit.set("uLit", 0.f);
            s.lit.set("uRound", 1.f);
            s.effects.upload(fx, true);
            s.effects.draw();
            glDepthMask(GL_TRUE);
        }
        glDisable(GL_DEPTH_TEST);
    }

    if (s.gui) s.canvas.prepareGui(*s.gui);
    s.canvas.drawCanvas(w, h);
    ++stats_.graphicsFrames;
}

void RenderModule::guiPass() {
    if (impl_->gui) impl_->canvas.drawGui(*impl_->gui);
}

}  // namespace bs
