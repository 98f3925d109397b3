/*
 * Drives the game from one scene load to the next. Construction creates the pilot object, which
 * survives scene changes, and subscribes to sceneLoaded; begin() then loads the first scene, and
 * from there onSceneLoaded() decides what each arrival means. An autoplay arrival in the menu
 * requests the battle scene, and an arrival in the battle scene puts a new report on the pilot,
 * where report() looks it up.
 */
#include "app/StartFlow.h"

#include <cstdio>

#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "app/MatchOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "services/CustomLevelLoader.h"
#include "services/PrefsHelper.h"

namespace bs {

namespace {
constexpr int kSceneLoadedTag = 1;
}

// Keeps cmd by reference and reads it again at scene loads, so the command line must outlive this
// object.
StartFlow::StartFlow(Engine& engine, const CommandLine& cmd, bool withOverlay)
    : engine_(engine), cmd_(cmd), battleScene_(cmd.scene.empty() ? "Game" : cmd.scene) {
    GameObject& pilot = engine_.createGameObject("Pilot");
    engine_.dontDestroyOnLoad(pilot);
    if (withOverlay) pilot.addComponent<MatchOverlay>();
    if (cmd_.autoplay) pilot.addComponent<Autopilot>();
    pilot_ = Ref<GameObject>(&pilot);
    SceneManager::sceneLoaded().subscribe(this, kSceneLoadedTag,
                                          [this](Scene scene, LoadSceneMode mode) { onSceneLoaded(scene, mode); });
}

StartFlow::~StartFlow() {
    // The handler captures this, so it has to go before the object does, unless the scene manager
    // is already gone.
    if (SceneManager::exists()) SceneManager::sceneLoaded().unsubscribe(this, kSceneLoadedTag);
}

bool StartFlow::begin() {
    if (!SceneManager::loadSceneNow(kFirstScene)) {
        Log::error(std::string("cannot open the first scene \"") + kFirstScene + "\"");
        return false;
    }
    return true;
}

BattleReport* StartFlow::report() const { return pilot_ ? pilot_->getComponent<BattleReport>() : nullptr; }

void StartFlow::returnToMenu() { CustomLevelLoader::LoadLevel(kMenuScene); }

void StartFlow::onSceneLoaded(Scene scene, LoadSceneMode) {
    if (!pilot_) return;
    if (scene.name == kMenuScene && cmd_.autoplay) {
        CustomLevelLoader::LoadLevel(battleScene_);
        return;
    }
    // With no scene on the command line battleScene_ is "Game", so a played arrival in "Menu" ends
    // here and battles_ stays unchanged.
    if (scene.name != battleScene_) return;
    // Each battle gets its own report, made before the battle's first frame.
    if (BattleReport* old = report()) engine_.destroy(*old);
    pilot_->addComponent<BattleReport>();
    ++battles_;
    std::printf("%s: scene \"%s\", level %d, seed %llu\n", cmd_.autoplay ? "autoplay" : "play", scene.name.c_str(),
                PrefsHelper::GetInt("CurrentLevel", 0), static_cast<unsigned long long>(cmd_.seed));
    std::fflush(stdout);
}

}  // namespace bs
