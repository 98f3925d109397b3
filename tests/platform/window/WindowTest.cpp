#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameTypes.h"
#include "battle/FindPlayer.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "services/RealtimeReflectionWithFresnel.h"
#include "support/TestWorld.h"

namespace {

using bs::Window;

struct Pixels {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    // Share of the pixels inside [x0, x1) × [y0, y1) (from the top left) that pass the test.
    template <class F>
    double share(int x0, int y0, int x1, int y1, F&& test) const {
        long hits = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                hits += test(p[0], p[1], p[2]) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
    }
};

bool isWater(int r, int g, int b) { return b > 90 && b > r + 40 && g > r; }
// The player's hull and deck: warm wood, red well above blue.
bool isWood(int r, int g, int b) { return r > 90 && r > g && g > b && r - b > 45; }
bool isWhite(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }
bool isRed(int r, int g, int b) { return r > g + 40 && r > b + 25; }
bool isGreen(int r, int g, int b) { return g > r + 40 && g > b + 30; }

// A window with the renderer over a fresh engine. Skips unless BROADSIDE_DISPLAY_TESTS is set and a
// video driver (the display, else SDL's offscreen one) gives a GL 3.3 context. With BROADSIDE_SHOT_DIR
// set, every checked frame is also written there as a PNG to be looked at.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { open({}); }
    void open(bs::test::TestWorld::Options options) {
        if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
        world.reset();
        if (!window) {
            std::string error;
            Window::Options o;
            o.vsync = false;
            window = Window::open(o, error);
            if (!window && !std::getenv("SDL_VIDEODRIVER")) {
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
                window = Window::open(o, error);
            }
            if (!window) GTEST_SKIP() << "no video driver works here: " << error;
        }
        bs::registerGameTypes();
        world.emplace(std::move(options));
        FindPlayer::player.reset();
        bs::Screen::setSize(window->drawableWidth(), window->drawableHeight());
        auto* gui = world->engine().module<bs::GuiModule>();
        render = &bs::RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
    }
    void TearDown() override {
        // The renderer's GL objects go with the engine, before the window's context.
        world.reset();
        window.reset();
    }

    Pixels frame(const std::string& shotName = {}) {
        world->step();
        Pixels p;
        p.rgba = window->readPixels(p.width, p.height);
        if (const char* dir = std::getenv("BROADSIDE_SHOT_DIR"); dir && !shotName.empty())
            window->saveScreenshot((std::filesystem::path(dir) / (shotName + ".png")).string());
        window->swapBuffers();
        return p;
    }

    // A camera at `eye` looking at `target`, clearing to a pale sky.
    bs::Camera& addCamera(const bs::Vec3& eye, const bs::Vec3& target) {
        bs::GameObject& go = world->create("Camera");
        go.transform().setPosition(eye);
        go.transform().lookAt(target);
        auto& cam = go.addComponent<bs::Camera>();
        cam.backgroundColor = {0.55f, 0.70f, 0.85f, 1.f};
        return cam;
    }

    bs::GameObject& addWater() {
        bs::GameObject& go = world->engine().createHeldGameObject("Water");
        go.setLayer(RealtimeReflectionWithFresnel::kWaterLayer);
        go.transform().setLocalScale({300, 1, 300});
        auto& filter = go.addComponent<bs::MeshFilter>();
        filter.mesh = bs::MeshFilter::Builder::WaterGrid;
        auto& r = go.addComponent<bs::MeshRenderer>();
        r.shader = "Water";
        r.isStatic = true;
        go.addComponent<RealtimeReflectionWithFresnel>();
        world->engine().finishConstruction(go);
        return go;
    }

    bs::GameObject& addBox(const std::string& name, const bs::Vec3& at, const bs::Vec3& size, const bs::Color& color) {
        bs::GameObject& go = world->engine().createHeldGameObject(name);
        go.transform().setPosition(at);
        auto& filter = go.addComponent<bs::MeshFilter>();
        filter.mesh = bs::MeshFilter::Builder::Box;
        filter.size = size;
        auto& r = go.addComponent<bs::MeshRenderer>();
        r.color = color;
        world->engine().finishConstruction(go);
        return go;
    }

    // Screen pixel (from the top left) of a world point.
    static std::pair<int, int> pixelOf(const bs::Camera& cam, const bs::Vec3& world, const Pixels& p) {
        const bs::Vec3 v = cam.worldToViewportPoint(world);
        return {static_cast<int>(v.x * static_cast<float>(p.width)), static_cast<int>((1.f - v.y) * static_cast<float>(p.height))};
    }

    std::unique_ptr<Window> window;
    std::optional<bs::test::TestWorld> world;
    bs::RenderModule* render = nullptr;
};

TEST_F(WindowTest, BattleShowsSeaShipAndHud) {
    ASSERT_TRUE(world->loadScene("Game"));
    world->create("Autopilot").addComponent<Autopilot>();
    for (int i = 0; i < 420; ++i) {
        world->step();
        window->swapBuffers();
    }
    const Pixels p = frame("battle");
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_GT(render->lastFrame().objectsDrawn, 1);
    EXPECT_GT(render->lastFrame().offscreenObjectsDrawn, 0) << "the water's reflection drew nothing";

    EXPECT_GT(p.share(0, 0, p.width, p.height, isWater), 0.5) << "the sea fills most of the view";
    // The camera follows the player's ship, so it sits near the middle.
    const int cx = p.width / 2, cy = p.height / 2;
    EXPECT_GT(p.share(cx - 90, cy - 90, cx + 90, cy + 90, isWood), 0.02) << "no ship near the centre";
    EXPECT_LT(p.share(cx - 90, cy - 90, cx + 90, cy + 90, isWood), 0.6);
    // The score label (white, top left) and the progress bar's dark backdrop (top centre).
    EXPECT_GT(p.share(24, 20, 284, 76, isWhite), 0.01) << "no score text at the top left";
    EXPECT_GT(p.share(440, 32, 840, 50, [](int r, int g, int b) { return !isWater(r, g, b) || (r < 40 && b < 110); }), 0.9)
        << "no progress bar at the top";
}

TEST_F(WindowTest, IslandsLaidFarAwayAddNothingToTheFrame) {
    ASSERT_TRUE(world->loadScene("Game"));
    auto* isles = world->engine().findObjectOfType<SpawnIsles>();
    ASSERT_NE(isles, nullptr);
    ASSERT_TRUE(world->runUntil([&] { return FindPlayer::Find() && isles->SpawnObjects.size() >= 90; }, 10.f));
    frame();
    const int drawnAtStart = render->lastFrame().objectsDrawn;
    const int reflectedAtStart = render->lastFrame().offscreenObjectsDrawn;
    ASSERT_GT(drawnAtStart, 0);

    // Blocks ring after ring around the first one, as a long sail lays them.
    TriggerSpawnIsle* origin = nullptr;
    for (TriggerSpawnIsle* block : world->engine().findObjectsOfType<TriggerSpawnIsle>())
        if (bs::math::magnitude(block->transform().position()) < 1.f) origin = block;
    ASSERT_NE(origin, nullptr);
    const float side = origin->transform().localScale().x;
    for (int ring = 3; ring <= 9; ++ring)
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j)
                if (std::abs(i) == ring || std::abs(j) == ring)
                    origin->SpawnTrigger({side * static_cast<float>(i), 0, side * static_cast<float>(j)});
    ASSERT_GT(isles->SpawnObjects.size(), 2000u);
    const Pixels p = frame("long-sail");
    EXPECT_EQ(render->lastFrame().objectsDrawn, drawnAtStart);
    EXPECT_EQ(render->lastFrame().offscreenObjectsDrawn, reflectedAtStart);
    EXPECT_GT(p.share(0, 0, p.width, p.height, isWater), 0.5);
}

TEST_F(WindowTest, EmptySceneIsTheCameraBackgroundAndScreenshotsAreWritten) {
    // Without a camera there is no 3D view: only the clear colour, the canvas and the GUI.
    const Pixels p = frame();
    EXPECT_EQ(render->lastFrame().objectsDrawn, 0);
    EXPECT_GT(p.share(0, 0, p.width, p.height, [](int r, int g, int b) { return std::abs(r - 48) < 4 && std::abs(g - 77) < 4 && std::abs(b - 120) < 4; }), 0.99);

    world->step();
    const auto path = std::filesystem::path(world->dataDir()) / "shot.png";
    ASSERT_TRUE(window->saveScreenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST_F(WindowTest, WaterMirrorsWhatStandsOnItOnlyWhileTheReflectionIsOn) {
    bs::Camera& cam = addCamera({0, 5, -32}, {0, 1.5f, 0});
    bs::GameObject& water = addWater();
    addBox("Tower", {0, 3, 0}, {4, 6, 4}, {0.85f, 0.12f, 0.1f, 1});
    // A ship with red sails, side on, to the right of the tower.
    bs::GameObject& ship = world->engine().createHeldGameObject("Ship");
    ship.transform().setPosition({14, 0, 4});
    ship.transform().setEulerAngles({0, 90, 0});
    auto& hull = ship.addComponent<bs::MeshFilter>();
    hull.mesh = bs::MeshFilter::Builder::Hull;
    hull.size = {2.6f, 2, 8};
    hull.colors = {{0.24f, 0.19f, 0.17f, 1}, {0.14f, 0.11f, 0.10f, 1}, {0.42f, 0.33f, 0.25f, 1},
                   {0.20f, 0.14f, 0.10f, 1}, {0.85f, 0.12f, 0.10f, 1}, {0.08f, 0.08f, 0.08f, 1}};
    ship.addComponent<bs::MeshRenderer>().cull = bs::CullMode::Off;
    world->engine().finishConstruction(ship);

    const Pixels on = frame("reflection-on");
    const auto [baseX, baseY] = pixelOf(cam, {0, 0, 0}, on);
    const auto [topX, topY] = pixelOf(cam, {0, 6, 0}, on);
    const auto [mirrorX, mirrorY] = pixelOf(cam, {0, -6, 0}, on);
    ASSERT_LT(topY, baseY);
    ASSERT_GT(mirrorY, baseY);
    // The tower itself, above the waterline.
    EXPECT_GT(on.share(topX - 8, topY + 4, topX + 8, baseY - 4, isRed), 0.8);
    // Its reflection: the same column, below the waterline, down to where the mirrored top would be.
    const int x0 = baseX - 8, x1 = baseX + 8, y0 = baseY + 3, y1 = baseY + (mirrorY - baseY) * 3 / 4;
    EXPECT_GT(on.share(x0, y0, x1, y1, isRed), 0.5) << "no reflection of the tower below it";
    // Beside the tower the water stays water.
    EXPECT_GT(on.share(x0 - 200, y0, x1 - 200, y1, isWater), 0.8);
    // The ship's red sails show in the water below its hull.
    const auto [shipX, shipY] = pixelOf(cam, {14, 0, 4}, on);
    const auto [sailX, sailY] = pixelOf(cam, {14, -6, 4}, on);
    const int sx0 = shipX - 40, sx1 = shipX + 40, sy0 = shipY + 2, sy1 = sailY;
    ASSERT_GT(sy1, sy0);
    EXPECT_GT(on.share(sx0, sy0, sx1, sy1, isRed), 0.1) << "no reflection of the ship's sails below it";
    (void)sailX;

    water.getComponent<RealtimeReflectionWithFresnel>()->setEnabled(false);
    const Pixels off = frame("reflection-off");
    EXPECT_LT(off.share(x0, y0, x1, y1, isRed), 0.05) << "the reflection stayed after it was switched off";
    EXPECT_GT(off.share(topX - 8, topY + 4, topX + 8, baseY - 4, isRed), 0.8);
    EXPECT_LT(off.share(sx0, sy0, sx1, sy1, isRed), 0.02);
    (void)mirrorX;
}

TEST_F(WindowTest, TemplatesDecideHowTheirCopiesLook) {
    bs::test::TestWorld::Options o;
    o.contentDir = RENDER_FIXTURE_DIR;
    open(o);
    bs::Camera& cam = addCamera({0, 12, -20}, {0, 0, 0});
    cam.clearFlags = bs::Camera::ClearFlags::Skybox;
    auto& db = bs::AssetDatabase::instance();
    ASSERT_NE(db.templateRoot("RedCrate"), nullptr);
    ASSERT_NE(db.templateRoot("GreenCrate"), nullptr);
    bs::instantiate(*db.templateRoot("RedCrate"), {-6, 0, 0}, bs::math::identity());
    bs::instantiate(*db.templateRoot("GreenCrate"), {6, 0, 0}, bs::math::identity());

    const Pixels p = frame("templates");
    const auto [rx, ry] = pixelOf(cam, {-6, 0, 0}, p);
    const auto [gx, gy] = pixelOf(cam, {6, 0, 0}, p);
    EXPECT_GT(p.share(rx - 10, ry - 10, rx + 10, ry + 10, isRed), 0.9);
    EXPECT_LT(p.share(rx - 10, ry - 10, rx + 10, ry + 10, isGreen), 0.05);
    EXPECT_GT(p.share(gx - 10, gy - 10, gx + 10, gy + 10, isGreen), 0.9);
    EXPECT_EQ(render->lastFrame().objectsDrawn, 2);
    // The sky behind them is the skybox's gradient, not the camera's solid colour.
    EXPECT_LT(p.share(0, 0, p.width, 40, [](int r, int g, int b) { return std::abs(r - 140) < 3 && std::abs(g - 179) < 3 && std::abs(b - 217) < 3; }), 0.01);
}

}  // namespace
