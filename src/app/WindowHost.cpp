#include "app/WindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "app/MatchOverlay.h"
#include "app/PluginOverlayView.h"
#include "app/StartFlow.h"
#include "desktop/DesktopPluginInstall.h"
#include "desktop/DesktopPluginModule.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiContext.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/Input.h"
#include "platform/java/InProcessJavaRuntime.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/BackButton.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "services/PrefsHelper.h"

namespace bs {
namespace {

constexpr double kMaxFrameDelta = 0.1;
// The battle's pause button, found by its component so the window needs no screen code.
constexpr const char* kPauseButtonType = "ButtonPause";

// In a window the player closes the plugin's ads and answers its consent dialogs, so a plugin started
// for headless play (overlays closing themselves, scripted answers) is replaced by one that waits for
// the player; nothing has run yet, so nothing is lost. A watched autoplay keeps the plugin that plays
// by itself: nobody is there to answer.
void preparePlugin(Engine& engine, bool playerAnswers) {
    auto* module = engine.module<DesktopPluginModule>();
    if (!module || !module->plugin()) return;
    if (playerAnswers && module->plugin()->headless()) {
        if (auto* runtime = dynamic_cast<InProcessJavaRuntime*>(JavaRuntime::current())) {
            DesktopPluginOptions options;
            options.headless = false;
            try {
                installDesktopPlugin(engine, *runtime, options);
            } catch (const std::exception& e) {
                Log::warning(std::string("the desktop plugin keeps playing by itself: ") + e.what());
            }
        }
    }
    module->plugin()->sharing().setClipboardHook([](const std::string& text) { return Window::setClipboardText(text); });
}

}  // namespace

WindowHost::WindowHost(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {}

WindowHost::~WindowHost() = default;

bool WindowHost::overlayShowing() const {
    GameObject* go = engine_.find(PluginOverlayView::kObjectName);
    const PluginOverlayView* view = go ? go->getComponent<PluginOverlayView>() : nullptr;
    return view && view->showing();
}

bool WindowHost::back() {
    // An ad or a consent dialog is answered by its own buttons only.
    if (overlayShowing()) return false;
    return BackButton::pressTopmost() || pauseBattle();
}

bool WindowHost::pauseBattle() {
    if (overlayShowing()) return false;
    return BackButton::pressObjectWith(kPauseButtonType);
}

std::unique_ptr<WindowHost> WindowHost::open(Engine& engine, const CommandLine& cmd) {
    std::string error;
    Window::Options options;
    // A window of another shape (a phone's, say) without a screen of that size: "720x1480".
    if (const char* size = std::getenv("BROADSIDE_WINDOW_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w >= 160 && h >= 160 && w <= 8192 && h <= 8192) {
            options.width = w;
            options.height = h;
        } else {
            Log::warning(std::string("BROADSIDE_WINDOW_SIZE is not WIDTHxHEIGHT: ") + size);
        }
    }
    options.allowOffscreen = !cmd.screenshot.empty();
    options.vsync = cmd.screenshot.empty();
    auto window = Window::open(options, error);
    if (!window) {
        Log::warning("no window (" + error + ")");
        return nullptr;
    }
    GuiModule* gui = engine.module<GuiModule>();
    try {
        RenderModule::install(engine, gui ? &gui->context() : nullptr);
    } catch (const std::exception& e) {
        Log::error(std::string("the renderer cannot start: ") + e.what());
        return nullptr;
    }
    preparePlugin(engine, !cmd.autoplay);
    PluginOverlayView::install(engine);
    return std::unique_ptr<WindowHost>(new WindowHost(engine, std::move(window)));
}

int WindowHost::run(const CommandLine& cmd) {
    if (cmd.level) PrefsHelper::SetInt("CurrentLevel", *cmd.level);
    StartFlow flow(engine_, cmd, true);
    if (!flow.begin()) return 2;
    const BattleReport* watched = nullptr;
    GuiModule* guiModule = engine_.module<GuiModule>();
    GuiContext* gui = guiModule ? &guiModule->context() : nullptr;
    const bool shooting = !cmd.screenshot.empty();
    const int frameLimit = cmd.frames ? *cmd.frames : (shooting ? 1 : -1);
    bool summaryPrinted = false;
    int frame = 0;
    window_->elapsedSeconds();
    while (!Application::quitRequested()) {
        // While the plugin's ad or dialog covers the screen, the GUI under it takes no pointer either.
        const bool covered = overlayShowing();
        if (covered && gui) gui->clearPointer();
        const Window::PollResult polled = window_->pollEvents(engine_, covered ? nullptr : gui);
        if (polled.closeRequested) {
            Application::quit();
            break;
        }
        // A screenshot is taken after a fixed amount of game time, so the same command shows the same scene.
        const double real = std::min(window_->elapsedSeconds(), kMaxFrameDelta);
        engine_.step(shooting ? cmd.frameStep : static_cast<float>(std::max(real, 1e-4)));
        ++frame;
        // A screenshot run shows the same frame whatever other windows come and go on the display.
        if (polled.focusLost && !shooting) pauseBattle();
        if (Input::getKeyDown(KeyCode::Escape)) back();

        BattleReport* report = flow.report();
        if (report != watched) {
            watched = report;
            summaryPrinted = false;
        }
        if (report && report->finished() && !summaryPrinted) {
            report->printSummary();
            std::fflush(stdout);
            summaryPrinted = true;
        }
        if (summaryPrinted && MatchOverlay::heading() &&
            (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter)))
            StartFlow::returnToMenu();
        if (shooting && frame >= frameLimit) {
            const bool ok = window_->saveScreenshot(cmd.screenshot);
            if (ok) Log::info("screenshot written to " + cmd.screenshot);
            else Log::error("cannot write the screenshot " + cmd.screenshot);
            return ok ? 0 : 1;
        }
        window_->swapBuffers();
        if (frameLimit >= 0 && frame >= frameLimit) break;
        if (cmd.seconds && Time::realtimeAsDouble() >= *cmd.seconds) break;
    }
    if (!summaryPrinted)
        if (BattleReport* report = flow.report()) report->printSummary();
    return Application::quitStatus();
}

}  // namespace bs
