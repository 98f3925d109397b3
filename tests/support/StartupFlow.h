#pragma once

// For tests that link the whole game (the app library): a world that starts as the player does.

#include <memory>
#include <string>

#include "analytics/AndroidBridge.h"
#include "analytics/EventManager.h"
#include "analytics/NativeBridge.h"
#include "app/GameTypes.h"
#include "app/PluginHost.h"
#include "desktop/DesktopPlugin.h"
#include "platform/gui/GuiModule.h"
#include "platform/core/Time.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/Internet.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/PauseController.h"
#include "sdk/bridge/Policy.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/bridge/Sharing.h"
#include "sdk/support/QuorConfigFiles.h"
#include "sdk/support/QuorLogger.h"
#include "sdk/support/QuorLoggerConsole.h"
#include "sdk/support/QuorParseJsonConfig.h"
#include "services/CustomLevelLoader.h"
#include "services/CustomQualitySetup.h"
#include "services/CustomResourcesManager.h"
#include "services/CustomResourcesManagerAssetBundles.h"
#include "services/Localizator.h"
#include "services/SoundPlayer.h"
#include "support/TestWorld.h"

namespace bs::test {

// The game's process-wide state (the SDK's, the services' and the start-up host's statics) as in a
// new process: each test, and each restart, starts the way a run does.
inline void freshGameProcess() {
    CustomCode::CustomResourcesManager::ResetStatics();
    CustomLevelLoader::ResetStatics();
    CustomQualitySetup::CustomQualitySetup::ResetStatics();
    CustomCode::CustomResourcesManagerAssetBundles::nextSceneName.clear();
    QuorEvents::QuorEvents::ResetStatics();
    QuorEvents::Ad::reset();
    QuorEvents::Policy::reset();
    QuorEvents::Internet::reset();
    QuorEvents::Sharing::reset();
    QuorEvents::PauseController::reset();
    QuorEvents::NativeBridge::install(nullptr);
    Countora::EventManager::ResetStatics();
    Countora::AndroidBridge::ResetStatics();
    Countora::NativeBridge::Reset();
    QuorConfigsParser::QuorConfigFiles::ResetState();
    QuorConfigsParser::QuorParseJsonConfig::instance.reset();
    using QuorLogging::QuorLoggerConsole;
    QuorLogging::QuorLogger::DetachFromEngineLog();
    QuorLoggerConsole::Instance.reset();
    QuorLoggerConsole::customCodeEnable = false;
    QuorLoggerConsole::customCodeIsInit = false;
    QuorLoggerConsole::ccEnableConsole = false;
    QuorLoggerConsole::ccFontSize = 0;
    QuorLoggerConsole::ccToggleKey = KeyCode::None;
    QuorLoggerConsole::ccShakeAcceleration = 0;
    QuorLoggerConsole::logs.reset();
    QuorLoggerConsole::collapsedLogs.reset();
    Localizator::Reset();
    SoundPlayer::sounds.clear();
    Time::setTimeScale(1.f);
}

// What a booted world holds until its engine has stopped; the statics are cleared after it, so the
// tests that follow in the same process start clean too.
struct BootedGame {
    std::unique_ptr<PluginHost> plugin;
    ~BootedGame() {
        plugin.reset();
        freshGameProcess();
    }
};

// A world that boots like the player: every game type registered, the game's statics fresh, the
// in-process Java runtime with the desktop plugin (ads complete on their own) and, unless told
// otherwise, the first scene "SceneCustomCode".
inline TestWorld::Options startupOptions(std::string firstScene = "SceneCustomCode", bool plugin = true) {
    registerGameTypes();
    TestWorld::Options o;
    o.freshProcess = [] { freshGameProcess(); };
    o.boot = [plugin](Engine& engine) -> std::shared_ptr<void> {
        auto booted = std::make_shared<BootedGame>();
        if (plugin) booted->plugin = PluginHost::install(engine, true);
        return booted;
    };
    o.firstScene = std::move(firstScene);
    return o;
}

// The desktop plugin of a world made with startupOptions(); null when it runs without one.
inline DesktopPlugin* pluginOf(const TestWorld& world) {
    auto* booted = static_cast<BootedGame*>(world.booted().get());
    return booted && booted->plugin ? &booted->plugin->plugin() : nullptr;
}

// Presses an immediate-mode GUI button by its text, as a pointer would: down on the frame after it
// was drawn, up on the next, then two frames for what the click opened. False when the last pass
// drew no such button.
inline bool pressGuiButton(TestWorld& world, std::string_view text) {
    auto* gui = world.engine().module<GuiModule>();
    if (!gui) return false;
    const GuiWidgetRecord* w = gui->context().findWidget(GuiWidgetKind::Button, text);
    if (!w) return false;
    const Vec2 at = w->rect.center();
    gui->context().setPointer(at, true);
    world.step();
    gui->context().setPointer(at, false);
    world.step();
    gui->context().clearPointer();
    // What the click opened is drawn in the next pass and can be hit from the one after.
    world.runFrames(2);
    return true;
}

}  // namespace bs::test
