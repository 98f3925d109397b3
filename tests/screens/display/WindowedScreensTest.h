#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"

namespace screens_test {

struct Rgb {
    int r, g, b;
};
using PixelTest = bool (*)(Rgb);

// A screen size the screens are looked at in.
struct Size {
    const char* name;
    int width, height;
};
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.name; }

// The game in a window as the player starts it. Skips unless BROADSIDE_DISPLAY_TESTS is set and a video
// driver gives a GL 3.3 context. With BROADSIDE_SHOT_DIR set, each checked frame is written there.
class WindowedScreensTest : public ScreensTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
        std::string error;
        bs::Window::Options o;
        o.vsync = false;
        o.width = GetParam().width;
        o.height = GetParam().height;
        o.resizable = false;
        window = bs::Window::open(o, error);
        if (!window && !std::getenv("SDL_VIDEODRIVER")) {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window = bs::Window::open(o, error);
        }
        if (!window) GTEST_SKIP() << "no video driver works here: " << error;
    }
    void TearDown() override {
        world.reset();
        window.reset();
    }

    // Starts the game in the window and runs it to the menu.
    void open(const std::string& script = kQuickAds, const std::function<void()>& beforeMenu = {}) {
        start(script, [&] {
            bs::Screen::setSize(window->drawableWidth(), window->drawableHeight());
            auto* gui = world->engine().module<bs::GuiModule>();
            bs::RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
            if (beforeMenu) beforeMenu();
        });
    }
    void open(const std::function<void()>& beforeMenu) { open(kQuickAds, beforeMenu); }

    void shoot(const std::string& name) {
        world->step();
        pixels = window->readPixels(width, height);
        if (const char* dir = std::getenv("BROADSIDE_SHOT_DIR"))
            window->saveScreenshot((std::filesystem::path(dir) / (name + "-" + GetParam().name + ".png")).string());
        window->swapBuffers();
    }

    // Share of the pixels of a screen rectangle (bottom-left origin) that pass the test.
    double shareIn(bs::UiRect r, PixelTest test) const {
        const int x0 = static_cast<int>(r.x), x1 = static_cast<int>(r.x + r.width);
        // Screen rectangles count from the bottom; pixel rows from the top.
        const int y0 = height - static_cast<int>(r.y + r.height), y1 = height - static_cast<int>(r.y);
        long hits = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                hits += test({p[0], p[1], p[2]}) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
    }
    // Share of the pixels in the middle half of an element's rectangle that pass the test.
    double share(const std::string& path, PixelTest test) const {
        bs::GameObject* go = find(path);
        if (!go) {
            ADD_FAILURE() << "nothing shown at " << path;
            return 0;
        }
        return shareIn(middle(go->getComponent<bs::RectTransform>()->screenRect()), test);
    }
    static bs::UiRect middle(bs::UiRect r) {
        return {r.x + r.width * 0.25f, r.y + r.height * 0.25f, r.width * 0.5f, r.height * 0.5f};
    }
    // The element lies wholly on the screen.
    bool onScreen(const std::string& path) const {
        bs::GameObject* go = find(path);
        if (!go) return false;
        const bs::UiRect r = go->getComponent<bs::RectTransform>()->screenRect();
        return r.x >= -1 && r.y >= -1 && r.x + r.width <= width + 1 && r.y + r.height <= height + 1;
    }

    std::unique_ptr<bs::Window> window;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace screens_test
