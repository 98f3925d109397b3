#include "platform/setup/EngineSetup.h"

#include "platform/core/Application.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PreferencesFile.h"
#include "platform/storage/Settings.h"

namespace bs {

void EngineSetup::registerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Physics::registerTypes();
    TypeRegistry::instance().add<Camera>("Camera");
}

std::unique_ptr<Engine> EngineSetup::start(Engine::Config config) {
    registerTypes();
    auto engine = std::make_unique<Engine>(std::move(config));
    Settings::open(Application::dataDir() + "/settings.sqlite3");
    PreferencesFile::openDefault(Application::dataDir() + "/prefs.json");
    engine->addModule(std::make_unique<SceneManager>());
    Physics::install(*engine);
    return engine;
}

void EngineSetup::stop(std::unique_ptr<Engine>& engine) {
    if (!engine) return;
    engine.reset();
    PreferencesFile::closeDefault();
    Settings::close();
}

}  // namespace bs
