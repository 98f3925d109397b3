#include "app/WindowHost.h"

#include <algorithm>
#include <cstdio>

#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "app/MatchOverlay.h"
#include "app/StartFlow.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "services/PrefsHelper.h"

namespace bs {
namespace {

constexpr double kMaxFrameDelta = 0.1;

}  // namespace

WindowHost::WindowHost(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {}

WindowHost::~WindowHost() = default;

std::unique_ptr<WindowHost> WindowHost::open(Engine& engine, const CommandLine& cmd) {
    std::string error;
    Window::Options options;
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
        if (window_->pollEvents(engine_, gui).closeRequested) {
            Application::quit();
            break;
        }
        // A screenshot is taken after a fixed amount of game time, so the same command shows the same scene.
        const double real = std::min(window_->elapsedSeconds(), kMaxFrameDelta);
        engine_.step(shooting ? cmd.frameStep : static_cast<float>(std::max(real, 1e-4)));
        ++frame;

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
    return 0;
}

}  // namespace bs
