/*
 * Carries a scene request through the loading scene in static fields. LoadLevel stores the request
 * and LoadStatic opens that scene, where awake copies the request into the component. DoRoutine
 * then prepares, Load waits and LoadAsync starts the target, while Progress can be read at each
 * stage.
 */
#include "services/CustomLevelLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "services/Localizator.h"
#include "services/UserSettings.h"

std::string CustomLevelLoader::sceneNameToLoad;
int CustomLevelLoader::sceneIndexToLoad = -1;
bool CustomLevelLoader::isSameScene = false;

void CustomLevelLoader::ResetStatics() {
    sceneNameToLoad.clear();
    sceneIndexToLoad = -1;
    isSameScene = false;
}

void CustomLevelLoader::LoadLevel(const std::string& scene_name) {
    sceneNameToLoad = scene_name;
    // A name and an index exclude each other: setting one clears the other, because awake prefers
    // a name.
    sceneIndexToLoad = -1;
    LoadStatic();
}

void CustomLevelLoader::LoadLevel(int index) {
    sceneNameToLoad.clear();
    sceneIndexToLoad = index;
    LoadStatic();
}

void CustomLevelLoader::LoadStatic() {
    // Read before loadScene, since afterwards the loading scene would be the active one and the
    // comparison would mean nothing.
    const bs::Scene active = bs::SceneManager::activeScene();
    // The empty name and the index -1 mean "no request of that kind"; they must not match a scene that
    // has no build index (one from an asset bundle) or no name.
    isSameScene = (!sceneNameToLoad.empty() && active.name == sceneNameToLoad) ||
                  (sceneIndexToLoad >= 0 && active.buildIndex == sceneIndexToLoad);
    bs::SceneManager::loadScene(kLoadingSceneName);
}

void CustomLevelLoader::fields(bs::FieldVisitor& v) {
    v.field("startScene", startScene);
    v.field("loadWaitTime", loadWaitTime);
    v.field("sceneName", sceneName);
    v.field("sceneIndex", sceneIndex);
}

void CustomLevelLoader::awake() {
    // Undoes a time scale carried over from the previous scene, such as the zero of a pause.
    bs::Time::setTimeScale(1.f);
    if (sceneNameToLoad.empty() && sceneIndexToLoad == -1)
        sceneName = startScene;
    else if (!sceneNameToLoad.empty())
        sceneName = sceneNameToLoad;
    else
        sceneIndex = sceneIndexToLoad;
    startRoutine(DoRoutine());
}

bs::Routine CustomLevelLoader::DoRoutine() {
    if (!Localizator::IsInited) Localizator::Init();
    UserSettings::ReadPrefs();
    // A reload of the same scene needs the same assets again, so they are kept.
    if (!isSameScene) {
        bs::AsyncOperationPtr unloading = bs::SceneManager::unloadUnusedAssets();
        // With no operation, or one already finished, there is nothing to wait for.
        if (unloading && !unloading->isDone()) {
            bs::WaitAwaiter unloaded = bs::Wait::operation(unloading);
            co_await unloaded;
        }
    }
    // Started only after the unloading, so the wait comes on top of the preparation time.
    startRoutine(Load());
}

bs::Routine CustomLevelLoader::Load() {
    waitStarted_ = true;
    waitStart_ = bs::Time::realtimeAsDouble();
    // A wait that is not a number would never end and leave the loading screen up for good.
    co_await bs::Wait::realSeconds(std::isfinite(loadWaitTime) ? loadWaitTime : 0.f);
    LoadAsync();
}

void CustomLevelLoader::LoadAsync() {
    loading_ = !sceneName.empty() ? bs::SceneManager::loadSceneAsync(sceneName)
                                  : bs::SceneManager::loadSceneAsync(sceneIndex);
}

void CustomLevelLoader::LoadNormal() {
    if (!sceneName.empty())
        bs::SceneManager::loadScene(sceneName);
    else
        bs::SceneManager::loadScene(sceneIndex);
}

float CustomLevelLoader::Progress() const {
    if (loading_) return 0.5f + 0.5f * std::clamp(loading_->progress(), 0.f, 1.f);
    if (!waitStarted_ || !(loadWaitTime > 0) || !std::isfinite(loadWaitTime)) return 0.f;
    const double waited = bs::Time::realtimeAsDouble() - waitStart_;
    return 0.5f * std::clamp(static_cast<float>(waited / loadWaitTime), 0.f, 1.f);
}
