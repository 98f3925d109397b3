#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameLook.h"
#include "battle/FindPlayer.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Screen.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "app/GameTypes.h"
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

// A window with the renderer over a fresh engine. Skips unless BROADSIDE_DISPLAY_TESTS is set and a
// video driver (the display, else SDL's offscreen one) gives a GL 3.3 context.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
        std::string error;
        Window::Options o;
        o.vsync = false;
        window = Window::open(o, error);
        if (!window && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window = Window::open(o, error);
        }
        if (!window) GTEST_SKIP() << "no video driver works here: " << error;
        bs::registerGameTypes();
        world.emplace();
        FindPlayer::player.reset();
        bs::Screen::setSize(window->drawableWidth(), window->drawableHeight());
        auto* gui = world->engine().module<bs::GuiModule>();
        render = &bs::RenderModule::install(world->engine(), &bs::GameLook::styleOf, gui ? &gui->context() : nullptr);
    }
    void TearDown() override {
        // The renderer's GL objects go with the engine, before the window's context.
        world.reset();
        window.reset();
    }

    Pixels frame() {
        world->step();
        Pixels p;
        p.rgba = window->readPixels(p.width, p.height);
        window->swapBuffers();
        return p;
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
    const Pixels p = frame();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    EXPECT_GT(render->lastFrame().objectsDrawn, 1);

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

}  // namespace
