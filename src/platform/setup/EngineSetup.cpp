/*
 * Builds a ready engine and takes it down again. start registers the types, creates the engine,
 * opens the settings and preferences files, adds the modules and finally teaches the asset
 * database to load audio clips by name. stop undoes this in reverse, engine first.
 */
#include "platform/setup/EngineSetup.h"

#include "platform/core/Application.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/bundle/AssetBundleModule.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/QualitySettings.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTypes.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/Resources.h"
#include "platform/render/Camera.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PreferencesFile.h"
#include "platform/storage/Settings.h"

namespace bs {

void EngineSetup::registerTypes() {
    // The flag lasts for the whole process, so starting a second engine does not register the
    // types twice.
    static bool done = false;
    if (done) return;
    done = true;
    Physics::registerTypes();
    AudioModule::registerTypes();
    registerRenderTypes();
    registerUiTypes();
    TypeRegistry::instance().add<Camera>("Camera");
}

std::unique_ptr<Engine> EngineSetup::start(Engine::Config config) {
    registerTypes();
    auto engine = std::make_unique<Engine>(std::move(config));
    Settings::open(Application::dataDir() + "/settings.sqlite3");
    PreferencesFile::openDefault(Application::dataDir() + "/prefs.json");
    // Constructing the SceneManager clears the asset database, so the clip loader is registered
    // after this point.
    engine->addModule(std::make_unique<SceneManager>());
    engine->addModule(std::make_unique<InputModule>());
    engine->addModule(std::make_unique<UiModule>());
    AssetBundleModule::install(*engine);
    QualitySettings::reset();
    Physics::install(*engine);
    AudioModule::install(*engine);
    // The size is asked for on each call of the function, so it follows later changes of the
    // screen.
    GuiModule::install(*engine, [] { return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); });
    // Clip fields name resources: "Sounds/click" is content/Resources/Sounds/click.wav (or .ogg).
    AssetDatabase::instance().registerLoader(typeid(AudioClip), [](const std::string& name) -> std::shared_ptr<Asset> {
        // The ".wav" file wins when both exist; with neither, the loader returns null.
        const std::string file = Resources::findFile(name, {".wav", ".ogg"});
        return file.empty() ? nullptr : AudioClip::load(file);
    });
    return engine;
}

void EngineSetup::stop(std::unique_ptr<Engine>& engine) {
    if (!engine) return;
    // The engine goes before the files close, so modules still find both stores open while they
    // are destroyed. The pointer is then null, which makes a second stop do nothing.
    engine.reset();
    PreferencesFile::closeDefault();
    Settings::close();
}

}  // namespace bs
