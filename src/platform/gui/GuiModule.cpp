/*
 * Runs one GUI pass each time guiPass is called: it opens the pass, gives the engine a pair of
 * callbacks that open and close a component in the context, and ends the pass. install keeps a
 * single module per engine.
 */
#include "platform/gui/GuiModule.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace bs {

GuiModule::GuiModule(ScreenSize screenSize, const GuiContext::Options& options)
    : context_(options), screenSize_(std::move(screenSize)) {}

GuiModule& GuiModule::install(Engine& engine, ScreenSize screenSize, const GuiContext::Options& options) {
    // One GUI pass per frame: a second install only changes where the screen size comes from.
    if (GuiModule* existing = engine.module<GuiModule>()) {
        existing->screenSize_ = std::move(screenSize);
        return *existing;
    }
    auto module = std::make_unique<GuiModule>(std::move(screenSize), options);
    GuiModule& ref = *module;
    engine.addModule(std::move(module));
    return ref;
}

void GuiModule::guiPass() {
    // An empty callback gives a 0 by 0 screen. Sizes are rounded to whole pixels, so 1279.6
    // becomes 1280.
    const Vec2 size = screenSize_ ? screenSize_() : Vec2(0, 0);
    context_.beginPass(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)),
                       Time::unscaledDeltaTime());
    Engine::current().dispatchGui([this](Component& c) { context_.beginComponent(c.serial()); },
                                  [this](Component&) { context_.endComponent(); });
    context_.endPass();
}

}  // namespace bs
