/*
 * Turns cameras and what they see into GL calls. render() starts a frame and asks each live camera
 * to render; the pipeline hands the resulting view to drawCamera(), which clears the target, draws
 * the meshes, then the sky, then particles and trails in one blended batch. The canvas goes on top
 * once the cameras are done. Impl holds the GL objects and the list of programs already set up for
 * the current camera, which drawCamera() empties each time because uniforms depend on the view.
 */
#include "platform/window/RenderModule.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Skybox.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WaterGridBuilder.h"
#include "platform/window/CanvasPainter.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlMesh.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlRenderTarget.h"
#include "platform/window/GlShaderLibrary.h"

namespace bs {
namespace {

// Clear colour for a frame in which no camera exists.
const Color kNoCameraColor{0.19f, 0.30f, 0.47f, 1.f};

// Tests the object's layer bit: layer 3 passes a mask of 8, since 8 >> 3 is 1. The cast makes the
// shift well defined for negative masks such as -1, and the layer has to lie between 0 and 31.
bool onLayer(const GameObject& go, int mask) { return (static_cast<unsigned>(mask) >> go.layer()) & 1u; }

}  // namespace

// Owns the GL objects, so it may exist only while the context is current; RenderModule's
// constructor and destructor see to that order.
struct RenderModule::Impl {
    GuiContext* gui = nullptr;
    GlShaderLibrary shaders;
    GlMesh effects;
    CanvasPainter canvas;
    // A core profile refuses to draw without a bound vertex array, even when the shader makes its
    // corners from gl_VertexID as the sky does.
    unsigned int emptyVao = 0;
    // Programs whose per-camera values are set for the camera being drawn.
    std::vector<const GlProgram*> prepared;

    Impl() { glGenVertexArrays(1, &emptyVao); }
    ~Impl() { glDeleteVertexArrays(1, &emptyVao); }

    // Uploads a mesh the first time it is drawn and stores the result on the mesh itself, so later
    // draws find it there without another upload.
    GlMesh& meshOf(const Mesh& mesh) {
        if (auto* gl = dynamic_cast<GlMesh*>(mesh.native())) return *gl;
        auto made = std::make_unique<GlMesh>();
        made->upload(mesh.data());
        // Taken before the move: the GlMesh stays at its address when its owner changes.
        GlMesh& ref = *made;
        mesh.setNative(std::move(made));
        return ref;
    }

    // Makes the program current and, on its first use for this camera, sends the values shared by
    // all its draws. GL keeps uniforms in the program, so later calls can stop after use(). uLit,
    // uRound and uSpecular are put back here because the particle pass changes uLit and uRound on
    // the lit program.
    void prepare(const GlProgram& p, const CameraView& view) {
        p.use();
        if (std::find(prepared.begin(), prepared.end(), &p) != prepared.end()) return;
        prepared.push_back(&p);
        p.set("uViewProjection", view.viewProjection);
        p.set("uLightDirection", RenderSettings::sunDirection());
        p.set("uCameraPosition", view.eye);
        p.set("uFogColor", Vec3(RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b));
        p.set("uFogStart", RenderSettings::fogStartDistance);
        p.set("uFogEnd", RenderSettings::fogEndDistance);
        p.set("uFog", RenderSettings::fog ? 1.f : 0.f);
        p.set("uPixelLights", QualitySettings::pixelLightCount() > 0 ? 1.f : 0.f);
        p.set("uLit", 1.f);
        p.set("uRound", 0.f);
        p.set("uSpecular", 0.f);
    }

    void drawSky(const Camera& cam, const CameraView& view, Material& sky) {
        const GlProgram& p = shaders.skybox();
        p.use();
        const Mat4 toWorld = glm::inverse(view.worldToCamera);
        p.set("uCameraToWorld", glm::mat3(toWorld));
        // The inverse of the projection's scale is the half-width of the view one unit ahead: a
        // factor of 2 gives 0.5. A scale near zero falls back to 1 instead of dividing by it.
        const float sx = std::abs(view.projection[0][0]) > 1e-8f ? 1.f / view.projection[0][0] : 1.f;
        const float sy = std::abs(view.projection[1][1]) > 1e-8f ? 1.f / view.projection[1][1] : 1.f;
        p.set("uProjectionScaleX", sx);
        p.set("uProjectionScaleY", sy);
        p.set("uOrthographic", cam.orthographic ? 1.f : 0.f);
        p.set("uSkyTint", sky.getColor("_SkyTint", {0.28f, 0.49f, 0.78f, 1.f}));
        p.set("uHorizonColor", sky.getColor("_HorizonColor", {0.78f, 0.86f, 0.92f, 1.f}));
        p.set("uGroundColor", sky.getColor("_GroundColor", {0.36f, 0.45f, 0.52f, 1.f}));
        // Drawn after the opaque objects at the far plane, so only pixels nothing covers are shaded.
        glEnable(GL_DEPTH_TEST);
        // The sky triangle lies at depth 1.0, the same as the cleared buffer, so GL_LESS would
        // reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // The triangle's winding is fixed while drawCamera flips the front face for mirrored
        // views, so culling would drop it in one of the two cases.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    // Appends a camera-facing square of side `size` centred on c. With four vertices already in
    // the batch, the new triangles are 4, 5, 6 and 4, 6, 7.
    void addBillboard(MeshData& m, const Vec3& c, const Vec3& right, const Vec3& up, float size, const Color& color) {
        const Vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        const Vec3 corners[] = {c - r - u, c + r - u, c + r + u, c - r + u};
        const Vec3 uv[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (int k = 0; k < 4; ++k) m.vertices.push_back({corners[k], uv[k], color});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Appends the trail as a ribbon turned towards the eye, two vertices per point. Returns 1 when
    // something was added and 0 for fewer than two points, so the caller can add the result to its
    // count.
    int addTrail(MeshData& m, const TrailRenderer& trail, const Vec3& eye) {
        const auto& points = trail.points();
        if (points.size() < 2) return 0;
        const float now = Time::time();
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec3 p = points[i].position;
            // Inner points use the line from the previous to the next point, which smooths the
            // bends; the first and last use their only neighbour.
            const Vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            Vec3 side = glm::cross(along, eye - p);
            const float len = glm::length(side);
            // A trail running straight at the eye has no sideways direction, so a fixed one avoids
            // dividing by zero.
            side = len > 1e-6f ? side / len : math::kRight;
            // Runs from 0 at birth to 1 at the end of the trail's time: a point born 1 second ago
            // in a 4 second trail is at 0.25. A trail time of 0 gives the end colour.
            const float age = trail.time > 0 ? math::clamp01((now - points[i].birthTime) / trail.time) : 1.f;
            const Color col = math::lerp(trail.startColor, trail.endColor, age);
            const float w = trail.widthAt(static_cast<int>(i)) * 0.5f;
            // The zero normal keeps the ribbon solid: the shader rounds off by the normal's
            // length, and trails share a draw with round billboards.
            m.vertices.push_back({p - side * w, Vec3(0.f), col});
            m.vertices.push_back({p + side * w, Vec3(0.f), col});
        }
        // Each neighbouring pair of points makes one quad, so three points give two. Writing i + 1
        // < size avoids an unsigned wrap below zero.
        for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
            const std::uint32_t a = base + 2 * i;
            m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        return 1;
    }
};

// The context is marked alive before Impl creates GL objects, and the module becomes the current
// backend only once Impl is ready to draw.
RenderModule::RenderModule(GuiContext* gui) {
    GlContext::setAlive(true);
    impl_ = std::make_unique<Impl>();
    impl_->gui = gui;
    RenderBackend::setCurrent(this);
}

RenderModule::~RenderModule() {
    // Another module may have become the backend since, and it must stay in place.
    if (RenderBackend::current() == this) RenderBackend::setCurrent(nullptr);
    // Reset by hand, because a member would otherwise be destroyed after this body, when the
    // context is already marked dead.
    impl_.reset();
    GlContext::setAlive(false);
}

// A second call returns the module already there and ignores `gui`. The engine owns the module, so
// the reference is valid as long as the engine keeps it.
RenderModule& RenderModule::install(Engine& engine, GuiContext* gui) {
    if (RenderModule* existing = engine.module<RenderModule>()) return *existing;
    auto m = std::make_unique<RenderModule>(gui);
    RenderModule& ref = *m;
    engine.addModule(std::move(m));
    return ref;
}

void RenderModule::render() {
    Impl& s = *impl_;
    stats_ = {};
    const int w = Screen::width(), h = Screen::height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // A local copy, so the loop is not disturbed if drawing one camera changes the set of cameras.
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) {
        glClearColor(kNoCameraColor.r, kNoCameraColor.g, kNoCameraColor.b, 1.f);
        // glClear obeys the depth mask, so writing has to be on for the depth buffer to be
        // cleared.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras)
        if (cam->alive() && cam->isActiveAndEnabled()) cam->render();
    // The canvas belongs on the screen whatever the cameras left bound, and it layers by draw
    // order, hence no depth test.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (s.gui) s.canvas.prepareGui(*s.gui);
    s.canvas.drawCanvas(w, h);
    ++stats_.graphicsFrames;
}

void RenderModule::guiPass() {
    if (impl_->gui) impl_->canvas.drawGui(*impl_->gui);
}

void RenderModule::drawCamera(Camera& cam, const CameraView& view) {
    Impl& s = *impl_;
    // An empty list makes prepare() send the new view to every program again.
    s.prepared.clear();
    ++stats_.camerasRendered;
    GlRenderTarget* target = nullptr;
    int w = Screen::width(), h = Screen::height();
    if (cam.targetTexture) {
        target = GlRenderTarget::of(*cam.targetTexture);
        if (!target) return;
        w = cam.targetTexture->width();
        h = cam.targetTexture->height();
        target->bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);

    Material* sky = nullptr;
    // Shares ownership of the sky material until drawSky() near the end; `sky` is only a plain
    // pointer into it.
    std::shared_ptr<Material> skyHold;
    if (cam.clearFlags == Camera::ClearFlags::Skybox) {
        Skybox* own = cam.getComponent<Skybox>();
        // The camera's own enabled Skybox wins if it has a material, otherwise the scene-wide one
        // is used. That may be null, and then the cleared background colour remains as the sky.
        skyHold = own && own->isActiveAndEnabled() && own->material() ? own->material() : RenderSettings::skybox();
        sky = skyHold.get();
    }
    const Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    switch (cam.clearFlags) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        // Keeps the colours already there, so this camera draws on top of earlier ones.
        case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case Camera::ClearFlags::Nothing: break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The world is left-handed and camera space right-handed, so outward faces turn clockwise on screen;
    // a mirrored view turns them back.
    glFrontFace(RenderPipeline::invertCulling() ? GL_CCW : GL_CW);

    // One mesh drawn with one material. The pointers are borrowed from the view and last only for
    // this call.
    struct Item {
        const GlProgram* program;
        const Mesh* mesh;
        MeshRenderer* renderer;
        Material* material;
    };
    std::vector<Item> items;
    items.reserve(view.visible.size());
    for (MeshRenderer* r : view.visible) {
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->data().indices.empty()) continue;
        // Each material draws the whole mesh, so a renderer with two materials gives two items.
        for (const auto& m : r->sharedMaterials()) items.push_back({&s.shaders.program(m->shaderName()), mesh, r, m.get()});
    }
    // Groups items by program, then mesh, to cut down on state changes. Address order says nothing
    // about distance, which is fine here because blending is off and the depth test picks the
    // nearest surface.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.program, a.mesh) < std::tie(b.program, b.mesh);
    });

    const float now = Time::time();
    int drawn = 0;
    for (const Item& it : items) {
        const GlProgram& p = *it.program;
        s.prepare(p, view);
        const Material& mat = *it.material;
        const Mat4& model = it.renderer->localToWorld();
        p.set("uModel", model);
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // stretching x by 2 halves the normal's x.
        p.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
        p.set("uColor", mat.color);
        if (mat.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(mat.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        // Comparing addresses works because the library returns the same object for a name each
        // time.
        if (&p == &s.shaders.water()) {
            const WaterGridBuilder::Palette palette;
            p.set("uTime", now);
            p.set("uAmplitude", WaterGridBuilder::kAmplitude);
            p.set("uWaveScale", mat.getFloat("_WaveScale", 1.f));
            p.set("uReflDistort", mat.getFloat("_ReflDistort", 0.25f));
            p.set("uDeep", palette.deep);
            p.set("uCrestColor", palette.crest);
            p.set("uHorizonColor", mat.getColor("_HorizonColor", {0.62f, 0.76f, 0.88f, 1.f}));
            // Stays null when the material has no render texture or its framebuffer was refused;
            // the shader then falls back to the horizon colour.
            GlRenderTarget* reflection = nullptr;
            if (auto* tex = dynamic_cast<RenderTexture*>(mat.getTexture("_ReflectionTex")))
                reflection = GlRenderTarget::of(*tex);
            // Never sample the texture being drawn into.
            if (reflection == target) reflection = nullptr;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, reflection ? reflection->colorTexture() : 0);
            p.setInt("uReflectionTex", 0);
            p.set("uHasReflection", reflection ? 1.f : 0.f);
        }
        s.meshOf(*it.mesh).draw();
        stats_.trianglesDrawn += static_cast<int>(it.mesh->triangleCount());
        ++drawn;
    }
    // Leaves no reflection texture bound for sampling when a later camera draws into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
    (target ? stats_.offscreenObjectsDrawn : stats_.objectsDrawn) += drawn;
    // The effects write no depth, so a sky drawn after them would paint over them.
    if (sky) s.drawSky(cam, view, *sky);

    MeshData fx;
    const Mat4 toWorld = glm::inverse(view.worldToCamera);
    // The first two columns of the camera-to-world matrix are the camera's right and up axes in
    // the world, along which the billboards are spread.
    const Vec3 right = glm::normalize(Vec3(toWorld[0])), up = glm::normalize(Vec3(toWorld[1]));
    for (ParticleSystem* ps : ParticleSystem::enabledSystems()) {
        if (!onLayer(ps->gameObject(), cam.cullingMask)) continue;
        for (const auto& pt : ps->particles()) {
            Color c = pt.color;
            // The factor 1.5 keeps a particle at full strength for the first third of its life:
            // with two thirds left the product is 1, with half left 0.75.
            if (pt.startLifetime > 0) c.a *= math::clamp01(pt.remainingLifetime / pt.startLifetime * 1.5f);
            s.addBillboard(fx, ps->worldPosition(pt), right, up, pt.size, c);
            if (!target) ++stats_.particlesDrawn;
        }
    }
    for (TrailRenderer* tr : TrailRenderer::enabledTrails()) {
        if (!onLayer(tr->gameObject(), cam.cullingMask)) continue;
        const int n = s.addTrail(fx, *tr, view.eye);
        if (!target) stats_.trailsDrawn += n;
    }
    if (!fx.indices.empty()) {
        const GlProgram& p = s.shaders.lit();
        s.prepare(p, view);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Soft edges that wrote depth would cut holes into effects drawn after them. The test
        // against the opaque objects stays on.
        glDepthMask(GL_FALSE);
        // The batch is already in world space, and the identity normal matrix passes the billboard
        // corners through unchanged.
        p.set("uModel", Mat4(1.f));
        p.set("uNormalMatrix", glm::mat3(1.f));
        p.set("uColor", Color{});
        p.set("uLit", 0.f);
        p.set("uRound", 1.f);
        s.effects.upload(fx, true);
        s.effects.draw();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_DEPTH_TEST);
    // Also needed after drawing into a texture, so whatever draws next starts from the full
    // screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
}

}  // namespace bs
