#pragma once

// A game started as the player starts it (the start-up scene, the desktop plugin answering headless),
// with a plugin script of the test's own, so that ads are ready, shown and closed when a test wants them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "battle/StateGame.h"
#include "desktop/DesktopPlugin.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/InterstitialController.h"
#include "services/PrefsHelper.h"
#include "support/StartupFlow.h"

namespace screens_test {

// Ads become ready quickly, interstitials are shown whenever asked (no gap of the plugin's own, none on
// scene changes) and close themselves after two seconds, rewarded videos after three.
inline const char* kQuickAds = R"({
  "interstitial": {"readyDelay": 0.2, "countdown": 2.0, "closableAfter": 1.0, "minimumGap": 0, "showOnNewScene": false,
                   "reloadDelay": 0.2},
  "rewardedVideo": {"readyDelay": 0.2, "countdown": 3.0, "reloadDelay": 0.2},
  "policy": {"headlessAnswerDelay": 0.1}
})";

class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() { ::setenv("BROADSIDE_NO_BROWSER", "1", 1); }
    ~ScreensTest() override {
        world.reset();
        ::unsetenv("BROADSIDE_PLUGIN_SCRIPT");
        ::unsetenv("BROADSIDE_NO_BROWSER");
        std::error_code ec;
        std::filesystem::remove(scriptPath(), ec);
        InterstitialController::delay = 0;
        StateGame::OnStartLevel();
        bs::Time::setTimeScale(1.f);
    }

    static std::filesystem::path scriptPath() {
        return std::filesystem::temp_directory_path() / ("broadside-screens-plugin-" + std::to_string(::getpid()) + ".json");
    }

    // Starts the game with the plugin script and runs it to the menu.
    void start(const std::string& script = kQuickAds, const std::function<void()>& beforeMenu = {}) {
        std::ofstream(scriptPath()) << script;
        ::setenv("BROADSIDE_PLUGIN_SCRIPT", scriptPath().c_str(), 1);
        InterstitialController::delay = 0;
        world.emplace(bs::test::startupOptions());
        if (beforeMenu) beforeMenu();
        ASSERT_TRUE(reach("Menu"));
        world->runFrames(3);
    }

    bool reach(const std::string& scene, float seconds = 10.f) {
        return world->runUntil([&] { return bs::SceneManager::activeScene().name == scene; }, seconds);
    }

    // From the menu into a battle through the real Play button.
    void playBattle() {
        ASSERT_TRUE(world->press("Canvas/PlayButton"));
        ASSERT_TRUE(reach("Game"));
        world->runFrames(3);
    }

    bs::GameObject* find(const std::string& path) const { return world->find(path); }
    bool shown(const std::string& path) const { return find(path) != nullptr; }
    std::string text(const std::string& path) const {
        bs::GameObject* go = find(path);
        const bs::Text* t = go ? go->getComponent<bs::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string sprite(const std::string& path) const {
        bs::GameObject* go = find(path);
        const bs::Image* i = go ? go->getComponent<bs::Image>() : nullptr;
        return i ? i->sprite : "<no image at " + path + ">";
    }
    bs::DesktopPlugin& plugin() const { return *bs::test::pluginOf(*world); }
    // The ad the plugin has on screen, if it is of the kind.
    bool adShowing(bs::DesktopAdKind kind) const {
        auto overlay = plugin().ads().overlay();
        return overlay && !overlay->isClosed() && overlay->kind() == kind;
    }

    std::optional<bs::test::TestWorld> world;
    bs::test::LogCapture log;
};

}  // namespace screens_test
