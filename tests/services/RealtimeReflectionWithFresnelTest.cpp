/*
 * Renders small scenes with reflective water and checks the mirror camera, its matrices and
 * texture, and the global render state around it. Rendering a camera notifies the water it sees,
 * which moves a mirror camera below the surface and renders it into a texture before the outer
 * camera is drawn. Spy stands in as the render backend and copies the state at each draw, since
 * much of it is put back before the outer render returns. The tests rely on culling, pixel lights
 * and the inside-rendering flag being restored, also after an exception.
 */
#include "services/RealtimeReflectionWithFresnel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Skybox.h"
#include "platform/scene/AssetDatabase.h"
#include "support/TestWorld.h"

namespace {

using bs::Camera;
using bs::Mat4;
using bs::Vec3;
using bs::Vec4;

// What each camera render looked like from the backend's side.
struct Spy : bs::RenderBackend {
    // A snapshot by value of what was in force during one draw. Position, culling and the light
    // count are changed back after the mirror render, so reading them later would show the
    // restored values.
    struct Draw {
        Camera* camera;
        Vec3 position;
        Vec3 euler;
        bool invertCulling;
        int pixelLights;
        int cullingMask;
        bs::RenderTexture* target;
        Mat4 worldToCamera;
        Mat4 projection;
        std::vector<std::string> visible;
    };
    std::vector<Draw> draws;
    // Installs itself as the global backend for its own lifetime. A test declares it before the
    // first render, and as a local it goes before the fixture's world does.
    Spy() { bs::RenderBackend::setCurrent(this); }
    ~Spy() override { bs::RenderBackend::setCurrent(nullptr); }
    void drawCamera(Camera& c, const bs::CameraView& view) override {
        Draw d{&c, c.transform().position(), c.transform().eulerAngles(), bs::RenderPipeline::invertCulling(),
               bs::QualitySettings::pixelLightCount(), c.cullingMask, c.targetTexture.get(), view.worldToCamera,
               view.projection, {}};
        // Names are copied instead of renderer pointers, so the list stays readable after objects
        // have been destroyed.
        for (auto* r : view.visible) d.visible.push_back(r->gameObject().name());
        draws.push_back(std::move(d));
    }
    // The mirror render is recognized by having a target texture, which the tests' own cameras
    // lack. The result is null if there was none, and it points into draws, so a further render
    // may invalidate it.
    const Draw* mirrorDraw() const {
        for (const Draw& d : draws)
            if (d.target) return &d;
        return nullptr;
    }
};

bool near(const Vec3& a, const Vec3& b, float eps = 1e-3f) { return glm::distance(a, b) < eps; }

class Reflection : public ::testing::Test {
protected:
    // Called while the world member is being initialized, which makes sure the game types are
    // registered before the world is built.
    static bs::test::TestWorld::Options options() {
        bs::registerGameTypes();
        return {};
    }
    // A light count other than 0 makes both changes visible: the drop to 0 during the reflection
    // and the return to 2 afterwards.
    Reflection() : world(options()) { bs::QualitySettings::setPixelLightCount(2); }

    Camera& camera(const Vec3& eye, const Vec3& target) {
        bs::GameObject& go = world.create("Main Camera");
        go.transform().setPosition(eye);
        go.transform().lookAt(target);
        auto& cam = go.addComponent<Camera>();
        // A fixed wide aspect differs from the 1:1 of the square reflection texture, so a test can
        // tell which of the two the mirror camera uses.
        cam.aspectOverride = 16.f / 9.f;
        return cam;
    }
    bs::GameObject& water(const Vec3& at = Vec3(0.f), int layer = RealtimeReflectionWithFresnel::kWaterLayer,
                          const std::string& shader = "Water") {
        // Held until everything is set, so the reflection component starts with its layer, mesh,
        // shader and renderer already in place.
        bs::GameObject& go = world.engine().createHeldGameObject("Water");
        go.setLayer(layer);
        go.transform().setPosition(at);
        go.transform().setLocalScale({300, 1, 300});
        go.addComponent<bs::MeshFilter>().mesh = bs::MeshFilter::Builder::WaterGrid;
        auto& r = go.addComponent<bs::MeshRenderer>();
        r.shader = shader;
        r.isStatic = true;
        go.addComponent<RealtimeReflectionWithFresnel>();
        world.engine().finishConstruction(go);
        return go;
    }
    bs::GameObject& box(const std::string& name, const Vec3& at) {
        bs::GameObject& go = world.engine().createHeldGameObject(name);
        go.transform().setPosition(at);
        go.addComponent<bs::MeshFilter>().mesh = bs::MeshFilter::Builder::Box;
        go.addComponent<bs::MeshRenderer>();
        world.engine().finishConstruction(go);
        return go;
    }
    static RealtimeReflectionWithFresnel& reflectionOf(bs::GameObject& go) {
        return *go.getComponent<RealtimeReflectionWithFresnel>();
    }

    bs::test::TestWorld world;
};

TEST(ReflectionMatrix, RowsFollowThePlaneAndMirrorPoints) {
    struct Case {
        // A plane is (a, b, c, d) with a unit normal, and its points satisfy a·x + b·y + c·z + d =
        // 0. The slanted row keeps to this, as 0.36 + 0.64 = 1; the formulas below hold for unit
        // normals.
        Vec4 plane;
    } cases[] = {{{0, 1, 0, 0}}, {{0, 1, 0, -2.07f}}, {{0.6f, 0.8f, 0, 1.5f}}, {{0, 0, -1, 4}}};
    for (const Case& c : cases) {
        const float a = c.plane.x, b = c.plane.y, cc = c.plane.z, d = c.plane.w;
        // For (0, 1, 0, −2.07) the second row is (0, −1, 0, 4.14), so a point at height 5 lands at
        // −5 + 4.14 = −0.86, as far below 2.07 as it was above.
        const Mat4 r = RealtimeReflectionWithFresnel::CalculateReflectionMatrix(c.plane);
        const float rows[4][4] = {{1 - 2 * a * a, -2 * a * b, -2 * a * cc, -2 * a * d},
                                  {-2 * a * b, 1 - 2 * b * b, -2 * b * cc, -2 * b * d},
                                  {-2 * a * cc, -2 * b * cc, 1 - 2 * cc * cc, -2 * cc * d},
                                  {0, 0, 0, 1}};
        // The matrix is indexed by column first, while the expected table is written row by row,
        // hence the swapped indices.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(r[col][row], rows[row][col], 1e-6f) << row << "," << col;
        // A point on the plane stays; a point off it lands as far on the other side; twice is no change.
        const Vec3 n(a, b, cc);
        // The point of the plane nearest the origin: n·(−d·n) + d = 0 when n has length 1.
        const Vec3 onPlane = -d * n;
        EXPECT_TRUE(near(Vec3(r * Vec4(onPlane, 1)), onPlane));
        const Vec3 above = onPlane + 3.f * n;
        EXPECT_TRUE(near(Vec3(r * Vec4(above, 1)), onPlane - 3.f * n));
        const Mat4 twice = r * r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(twice[i][j], i == j ? 1.f : 0.f, 1e-5f);
    }
}

TEST_F(Reflection, MirrorCameraLooksUpFromBelowTheWaterAndComesBack) {
    Spy spy;
    Camera& cam = camera({4, 10, -30}, {0, 0, 0});
    // Replaces the direction set by lookAt with known pitch, yaw and roll, so it can be checked
    // which of the three angles the mirror camera takes over.
    cam.transform().setEulerAngles({20, 35, 5});
    bs::GameObject& w = water({0, 1, 0});
    box("Ship", {0, 2, 10});
    cam.render();

    auto& refl = reflectionOf(w);
    // Looks up the mirror camera that the render has already made for this camera, so null would
    // mean that no reflection took place.
    Camera* mirror = refl.mirrorCameraFor(cam);
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(mirror->enabled()) << "the mirror camera draws only on request";
    EXPECT_NE(mirror->getComponent<bs::Skybox>(), nullptr);
    EXPECT_NE(mirror->getComponent<bs::FlareLayer>(), nullptr);
    EXPECT_EQ(mirror->gameObject().name(), "Mirror Refl Camera id" + std::to_string(refl.serial()) + " for " +
                                               std::to_string(cam.serial()));

    const Spy::Draw* d = spy.mirrorDraw();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->camera, mirror);
    // Placed at the camera's mirror image in the plane y = 1 + 0.07, turned (0, yaw, roll).
    const float planeY = 1.f + 0.07f;
    // The camera is at height 10 and the plane at 1.07, so the mirror image is at 2.14 − 10 =
    // −7.86; x and z are unchanged.
    EXPECT_TRUE(near(d->position, {4, 2 * planeY - 10, -30})) << d->position.y;
    // The pitch of 20 is dropped from the transform. The picture does not suffer from it, because
    // the view uses the matrix checked below and not one derived from these angles.
    EXPECT_NEAR(d->euler.x, 0.f, 1e-3f);
    EXPECT_NEAR(d->euler.y, 35.f, 1e-3f);
    EXPECT_NEAR(d->euler.z, 5.f, 1e-3f);
    // A reflection reverses the winding of triangles. Without inverted culling the mirror render
    // would show the back faces and drop the front ones.
    EXPECT_TRUE(d->invertCulling);
    EXPECT_EQ(d->pixelLights, 0);
    // The component's layer setting of −1 selects all layers, and bit 4, the water's own, is then
    // taken out. Otherwise the surface would hide what it should reflect.
    EXPECT_EQ(d->cullingMask, ~(1 << 4));
    EXPECT_EQ(d->target, refl.reflectionTexture().get());
    EXPECT_EQ(d->visible, std::vector<std::string>{"Ship"}) << "the water's own layer stays out of its reflection";

    // World to camera = the camera's × the reflection.
    const Mat4 r = RealtimeReflectionWithFresnel::CalculateReflectionMatrix({0, 1, 0, -planeY});
    // The rightmost factor acts first: a world point is mirrored in the water plane and then seen
    // through the real camera. Swapping the factors would mirror in camera space.
    const Mat4 expected = cam.worldToCameraMatrix() * r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(d->worldToCamera[i][j], expected[i][j], 1e-4f);
    // The oblique projection keeps what is above the plane and drops what is below it.
    auto depthInside = [&](const Vec3& p) {
        const Vec4 clip = d->projection * (d->worldToCamera * Vec4(p, 1));
        // The clip volume with depth from −w to w. The sideways limits are left out, because the
        // oblique near plane is what is being tested.
        return clip.w > 0 && clip.z >= -clip.w && clip.z <= clip.w;
    };
    // The plane is at 1.07, so the point at height 3 has to pass the depth test and the one at 0.5
    // has to fail it. With an ordinary near plane the lower point could show up in the reflection.
    EXPECT_TRUE(depthInside({0, 3, 10}));
    EXPECT_FALSE(depthInside({0, 0.5f, 10}));

    // After the render: back at the camera's position, culling and lights as they were.
    EXPECT_TRUE(near(mirror->transform().position(), {4, 10, -30}));
    EXPECT_FALSE(bs::RenderPipeline::invertCulling());
    EXPECT_EQ(bs::QualitySettings::pixelLightCount(), 2);
    EXPECT_FALSE(RealtimeReflectionWithFresnel::insideRendering());
    // The material is given the very texture the mirror camera drew into, so the water samples
    // this reflection.
    EXPECT_EQ(w.getComponent<bs::MeshRenderer>()->material().getTexture("_ReflectionTex"), refl.reflectionTexture().get());
}

TEST_F(Reflection, CameraSettingsAreCopiedToTheMirror) {
    Spy spy;
    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    cam.fieldOfView = 45;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 600;
    cam.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    cam.clearFlags = Camera::ClearFlags::Skybox;
    // The camera has a skybox component of its own, whose material the mirror has to take over for
    // the sky in the reflection to match.
    auto& sky = cam.gameObject().addComponent<bs::Skybox>();
    bs::GameObject& w = water();
    cam.render();
    Camera* mirror = reflectionOf(w).mirrorCameraFor(cam);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->clearFlags, Camera::ClearFlags::Skybox);
    // These values are set before the render and compared after it, because the copying happens
    // during the reflection.
    EXPECT_EQ(mirror->backgroundColor, cam.backgroundColor);
    EXPECT_FLOAT_EQ(mirror->fieldOfView, 45);
    EXPECT_FLOAT_EQ(mirror->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(mirror->farClipPlane, 600);
    EXPECT_FLOAT_EQ(mirror->aspect(), 16.f / 9.f) << "the camera's aspect, not the square texture's";
    auto* mirrorSky = mirror->getComponent<bs::Skybox>();
    EXPECT_TRUE(mirrorSky->enabled());
    EXPECT_EQ(mirrorSky->material(), sky.material());

    // A camera clearing to a skybox without one of its own leaves the mirror's off.
    sky.setEnabled(false);
    // Settings are copied again in each reflection, so switching the camera's skybox off reaches a
    // mirror camera that already exists.
    cam.render();
    EXPECT_FALSE(mirrorSky->enabled());
}

TEST_F(Reflection, ARenderInsideTheReflectionDoesNotReflectAgain) {
    Spy spy;
    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    // On the default layer, so its own mirror camera sees it and notifies it from inside the reflection.
    bs::GameObject& w = water(Vec3(0.f), 0);
    cam.render();
    auto& refl = reflectionOf(w);
    EXPECT_EQ(refl.mirrorCameraCount(), 1u) << "no mirror was made for the mirror camera";
    // One draw for the mirror and one for the camera. Without the guard the mirror's own render
    // would set off another reflection, giving more mirror cameras and draws.
    EXPECT_EQ(spy.draws.size(), 2u);
    EXPECT_FALSE(RealtimeReflectionWithFresnel::insideRendering());
}

TEST_F(Reflection, TheTextureIsRemadeOnlyWhenItsSizeChanges) {
    Spy spy;
    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    bs::GameObject& w = water();
    auto& refl = reflectionOf(w);
    cam.render();
    // Keeps a reference to the texture object, so that it can still be asked below whether it was
    // destroyed after the component has dropped it.
    const auto first = refl.reflectionTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 256);
    EXPECT_EQ(first->height(), 256);
    EXPECT_EQ(first->depth(), 16);
    EXPECT_TRUE(first->isPowerOfTwo);
    EXPECT_EQ(first->name, "__MirrorReflection" + std::to_string(refl.serial()));
    Camera* mirror = refl.mirrorCameraFor(cam);

    cam.render();
    cam.render();
    EXPECT_EQ(refl.reflectionTexture(), first);
    EXPECT_EQ(refl.mirrorCameraFor(cam), mirror);
    EXPECT_EQ(refl.mirrorCameraCount(), 1u);

    // A changed size takes effect at the next render: the old texture is destroyed and a new one
    // made, while the mirror camera stays.
    refl.m_TextureSize = 128;
    cam.render();
    EXPECT_NE(refl.reflectionTexture(), first);
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(refl.reflectionTexture()->width(), 128);
    EXPECT_EQ(refl.mirrorCameraFor(cam), mirror) << "the mirror camera is kept across a new texture";

    // Sizes outside what a texture can be are brought into range, and still made only once.
    struct Size {
        // Requests of 0 and −5 become 1, and 1 << 30 becomes the largest side a texture may have.
        int asked, side;
    } sizes[] = {{0, 1}, {-5, 1}, {1 << 30, bs::RenderTexture::kMaxSide}};
    for (const Size& sz : sizes) {
        refl.m_TextureSize = sz.asked;
        cam.render();
        const auto made = refl.reflectionTexture();
        EXPECT_EQ(made->width(), sz.side) << sz.asked;
        // The second render must find the texture fitting. If the requested size were compared
        // with the actual one without the limits, 0 would differ from 1 in each frame and the
        // texture would be remade every time.
        cam.render();
        EXPECT_EQ(refl.reflectionTexture(), made) << sz.asked;
    }

    // A second camera gets a mirror of its own.
    Camera& other = camera({50, 20, 0}, {0, 0, 0});
    other.render();
    // Mirror cameras are kept per viewing camera, so the new one adds an entry and the first
    // camera's mirror is not reused for it.
    EXPECT_EQ(refl.mirrorCameraCount(), 2u);
    EXPECT_NE(refl.mirrorCameraFor(other), mirror);
}

TEST_F(Reflection, DisablingDestroysTheTextureAndTheMirrorCameras) {
    Spy spy;
    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    Camera& other = camera({50, 20, 0}, {0, 0, 0});
    bs::GameObject& w = water();
    auto& refl = reflectionOf(w);
    cam.render();
    other.render();
    const auto tex = refl.reflectionTexture();
    // These references turn false when the mirror objects are destroyed, which shows that the
    // objects themselves go and not just the component's entries for them.
    bs::Ref<bs::GameObject> m1(&refl.mirrorCameraFor(cam)->gameObject());
    bs::Ref<bs::GameObject> m2(&refl.mirrorCameraFor(other)->gameObject());
    // Taken after both cameras have rendered. The count drops by exactly one when the component is
    // disabled, so the two mirror cameras were sharing a single texture.
    const int texturesBefore = bs::Texture::liveCount();

    refl.setEnabled(false);
    EXPECT_TRUE(tex->destroyed());
    EXPECT_EQ(refl.reflectionTexture(), nullptr);
    EXPECT_FALSE(m1);
    EXPECT_FALSE(m2);
    EXPECT_EQ(refl.mirrorCameraCount(), 0u);
    EXPECT_EQ(bs::Texture::liveCount(), texturesBefore - 1);
    // The slot has to be emptied too, or the material would go on pointing at a destroyed texture.
    EXPECT_EQ(w.getComponent<bs::MeshRenderer>()->material().getTexture("_ReflectionTex"), nullptr);

    // Switched on again it builds everything anew.
    refl.setEnabled(true);
    cam.render();
    EXPECT_NE(refl.reflectionTexture(), nullptr);
    // The count starts again from nothing: just the camera that has rendered since gets a mirror,
    // not the second one from before.
    EXPECT_EQ(refl.mirrorCameraCount(), 1u);
}

// Calls another object's onWillRenderObject from inside a camera's render, as the engine would.
struct Relay : bs::Component {
    // May stay null, in which case the callback does nothing.
    RealtimeReflectionWithFresnel* target = nullptr;
    void onWillRenderObject() override {
        if (target) target->onWillRenderObject();
    }
};

TEST_F(Reflection, NothingHappensWithoutACurrentCameraARendererOrAReflectiveMaterial) {
    Spy spy;
    bs::GameObject& w = water();
    auto& refl = reflectionOf(w);
    refl.onWillRenderObject();  // not inside a camera's render
    EXPECT_EQ(refl.reflectionTexture(), nullptr);
    EXPECT_TRUE(spy.draws.empty());

    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    // The box stays visible when the water is not drawn, so its callback still reaches the
    // reflection with a current camera set. This lets the component's own checks be tested instead
    // of the engine simply not calling it.
    box("relay", {0, 2, 0}).addComponent<Relay>().target = &refl;
    w.getComponent<bs::MeshRenderer>()->setEnabled(false);
    cam.render();
    EXPECT_EQ(refl.reflectionTexture(), nullptr) << "a disabled renderer is not reflected for";
    w.getComponent<bs::MeshRenderer>()->setEnabled(true);
    refl.setEnabled(false);
    cam.render();
    EXPECT_EQ(refl.reflectionTexture(), nullptr) << "a disabled component does nothing";
    // The camera was rendered twice, so two draws mean that neither render contained a mirror
    // render.
    EXPECT_EQ(spy.draws.size(), 2u) << "only the camera itself was drawn";

    // A material without the slot still gets a reflection rendered, but no texture is handed to it.
    bs::GameObject& plain = water({0, 0, 0}, 4, "Lit");
    cam.render();
    // The reflection on w is still disabled, so this texture comes from the new tile's own
    // component.
    EXPECT_NE(reflectionOf(plain).reflectionTexture(), nullptr);
    EXPECT_EQ(plain.getComponent<bs::MeshRenderer>()->material().getTexture("_ReflectionTex"), nullptr);
}

TEST_F(Reflection, AFailingMirrorRenderLeavesTheSharedStateAsItWas) {
    struct Failing : Spy {
        void drawCamera(Camera& c, const bs::CameraView& view) override {
            // The draw is recorded first and the exception follows, so the failed attempt still
            // counts in draws. It is thrown for cameras with a target texture, which leaves the
            // outer camera's draw intact.
            Spy::drawCamera(c, view);
            if (c.targetTexture) throw std::runtime_error("out of video memory");
        }
    } spy;
    bs::test::LogCapture log;
    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    bs::GameObject& w = water();
    cam.render();
    // The failure ends up in the log and does not leave cam.render(), so the frame continues
    // without a good reflection.
    EXPECT_TRUE(log.contains("out of video memory"));
    // If the flag stayed set, later reflections would be refused as nested. Inverted culling or a
    // light count of 0 left behind would spoil the ordinary renders that follow.
    EXPECT_FALSE(RealtimeReflectionWithFresnel::insideRendering());
    EXPECT_FALSE(bs::RenderPipeline::invertCulling());
    EXPECT_EQ(bs::QualitySettings::pixelLightCount(), 2);
    EXPECT_EQ(Camera::current(), nullptr);
    Camera* mirror = reflectionOf(w).mirrorCameraFor(cam);
    ASSERT_NE(mirror, nullptr);
    // The move back from below the water, at about −9.86, happens on the failing path as well.
    EXPECT_TRUE(near(mirror->transform().position(), {0, 10, -30}));
    // The next frame tries again.
    spy.draws.clear();
    cam.render();
    // The mirror and the camera are both drawn again, so a failure does not switch the reflection
    // off for later frames.
    EXPECT_EQ(spy.draws.size(), 2u);
}

TEST_F(Reflection, PixelLightsAreLeftAloneWhenAskedTo) {
    Spy spy;
    Camera& cam = camera({0, 10, -30}, {0, 0, 0});
    bs::GameObject& w = water();
    reflectionOf(w).m_DisablePixelLights = false;
    reflectionOf(w).m_ReflectLayers = 1 << 2;
    cam.render();
    const Spy::Draw* d = spy.mirrorDraw();
    ASSERT_NE(d, nullptr);
    // With the option off, the count of 2 set by the fixture stays in force during the mirror
    // render.
    EXPECT_EQ(d->pixelLights, 2);
    // Layer 2 alone is asked for. Taking out the water layer, bit 4, changes nothing in that mask,
    // so it arrives as given.
    EXPECT_EQ(d->cullingMask, 1 << 2);
}

TEST_F(Reflection, TheWaterTileOfTheContentCarriesTheReflectionWithItsDefaults) {
    // Checks the shipped template itself and not the water() helper, whose tile is put together by
    // hand and would not notice a change in the content.
    bs::GameObject* tile = bs::AssetDatabase::instance().templateRoot("Water");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->layer(), RealtimeReflectionWithFresnel::kWaterLayer);
    auto* refl = tile->getComponent<RealtimeReflectionWithFresnel>();
    ASSERT_NE(refl, nullptr);
    EXPECT_TRUE(refl->m_DisablePixelLights);
    EXPECT_EQ(refl->m_TextureSize, 256);
    EXPECT_FLOAT_EQ(refl->m_ClipPlaneOffset, 0.07f);
    // −1 has all bits set, so every layer is reflected until the water's own is taken out at
    // render time.
    EXPECT_EQ(refl->m_ReflectLayers, -1);
    auto* r = tile->getComponent<bs::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shader, "Water");
    bs::GameObject& copy = bs::instantiate(*tile, {300, 0, 0}, bs::math::identity());
    EXPECT_EQ(copy.layer(), RealtimeReflectionWithFresnel::kWaterLayer);
    // The copy must keep a material with the reflection slot, since a tile without it is rendered
    // for but receives no texture.
    EXPECT_TRUE(copy.getComponent<bs::MeshRenderer>()->material().hasProperty("_ReflectionTex"));
}

}  // namespace
