/*
 * Queues scene loads and asset unloads, then carries them out in applySceneLoads. The static
 * functions reach the one live manager through gScenes, which the constructor sets and the
 * destructor clears. A request passes through queue, which turns an index into a name and checks
 * it, then waits in pending_ until performLoad swaps the scenes and tells the listeners.
 * loadSceneNow skips the queue and goes straight to performLoad.
 */
#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentError.h"
#include "platform/scene/ContentLoader.h"

namespace bs {
namespace {
SceneManager* gScenes = nullptr;
}

SceneManager::SceneManager() {
    gScenes = this;
    AssetDatabase::instance().clear();
    const std::string path = Application::contentDir() + "/build.json";
    std::ifstream in(path);
    if (!in) {
        Log::warning("SceneManager: no build list at " + path);
        return;
    }
    // Names are added one at a time, so those read before a bad entry stay: ["a", 3] logs an error
    // and leaves "a" in the list. Text that does not parse leaves it empty.
    try {
        std::stringstream ss;
        ss << in.rdbuf();
        auto doc = nlohmann::json::parse(ss.str());
        for (const auto& s : doc.at("scenes")) build_.push_back(s.get<std::string>());
    } catch (const std::exception& e) {
        Log::error(path + ": the build list is broken: " + e.what());
    }
}

SceneManager::~SceneManager() {
    // If a newer manager has already taken over the pointer, destroying this one must not clear
    // it.
    if (gScenes == this) gScenes = nullptr;
    AssetDatabase::instance().clear();
}

// Needs a live manager, since the pointer is not checked; exists() tells whether there is one.
SceneManager& SceneManager::instance() { return *gScenes; }
bool SceneManager::exists() { return gScenes != nullptr; }

const std::vector<std::string>& SceneManager::buildList() {
    // Static, so the returned reference stays valid when there is no manager.
    static const std::vector<std::string> empty;
    return gScenes ? gScenes->build_ : empty;
}

int SceneManager::buildIndexOf(const std::string& name) {
    const auto& b = buildList();
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i] == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return instance().loaded_; }

void SceneManager::registerExternalScene(const std::string& name, const std::string& path) {
    // Registering a name again replaces its path, so external_ holds at most one entry per name.
    auto& ext = instance().external_;
    for (auto& e : ext)
        if (e.first == name) {
            e.second = path;
            return;
        }
    ext.emplace_back(name, path);
}

std::string SceneManager::scenePath(const std::string& name) const {
    // A registered path wins over a file of the same name in the scenes folder.
    for (const auto& e : external_)
        if (e.first == name) return e.second;
    return Application::contentDir() + "/scenes/" + name + ".json";
}

bool SceneManager::validSceneName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given explicitly because the NUL would otherwise end the literal and drop
    // out of the set.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool SceneManager::hasScene(const std::string& name) {
    if (!gScenes) return false;
    // External names are matched before the file name rule, as they lead to their registered path
    // and are never built into one.
    for (const auto& e : instance().external_)
        if (e.first == name) return true;
    if (!validSceneName(name)) return false;
    // A name in the build list is accepted without looking at the disk; any other name needs an
    // existing file.
    return buildIndexOf(name) >= 0 || std::filesystem::exists(instance().scenePath(name));
}

AsyncOperationPtr SceneManager::queue(const std::string& nameIn, int buildIndex, bool background) {
    std::string name = nameIn;
    // The index overloads pass an empty name. An empty name given by a caller also lands here with
    // index -1 and is refused, so the result is null, as it is for an unknown scene.
    if (buildIndex >= 0 || nameIn.empty()) {
        const auto& b = buildList();
        if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) {
            Log::error("Scene with build index " + std::to_string(buildIndex) +
                       " couldn't be loaded because it has not been added to the build list");
            return nullptr;
        }
        name = b[static_cast<std::size_t>(buildIndex)];
    }
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded because it has not been added to the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // A background load takes two frames: reading, then (when activation is allowed) replacing the scene.
    instance().pending_.push_back({name, op, background ? 2 : 0, background});
    return op;
}

void SceneManager::loadScene(const std::string& name) { queue(name, -1, false); }
void SceneManager::loadScene(int buildIndex) { queue("", buildIndex, false); }
AsyncOperationPtr SceneManager::loadSceneAsync(const std::string& name) { return queue(name, -1, true); }
AsyncOperationPtr SceneManager::loadSceneAsync(int buildIndex) { return queue("", buildIndex, true); }

bool SceneManager::loadSceneNow(const std::string& name) { return instance().performLoad(name); }

Scene SceneManager::activeScene() {
    const SceneInfo& s = Engine::current().activeScene();
    return {s.handle, s.name, s.buildIndex};
}

AsyncOperationPtr SceneManager::unloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    instance().unloads_.push_back(op);
    return op;
}

void SceneManager::applySceneLoads() {
    if (!unloads_.empty()) {
        std::vector<AsyncOperationPtr> due;
        due.swap(unloads_);
        // One pass serves every request waiting, and it runs before this call replaces any scene.
        AssetDatabase::instance().unloadUnused();
        for (auto& op : due) op->finish();
    }
    if (pending_.empty()) return;
    // Loads run in the order they were asked for; an immediate load replaces everything queued before it.
    std::vector<Pending> work;
    // Loading can run code that asks for another scene. Swapping the queue out keeps this loop's
    // elements in place, and such requests wait for the next call.
    work.swap(pending_);
    for (std::size_t i = 0; i < work.size(); ++i) {
        Pending& p = work[i];
        if (p.background) {
            // A background load starts at 2: the first call lowers it to 1 and reports 0.5, the
            // second reports 0.9 and loads. While activation is not allowed it stays at 1 and is
            // queued again on each call.
            if (p.framesLeft > 1) {
                --p.framesLeft;
                p.op->setProgress(0.5f);
                pending_.push_back(p);
                continue;
            }
            p.op->setProgress(0.9f);
            if (!p.op->allowSceneActivation) {
                pending_.push_back(p);
                continue;
            }
        }
        performLoad(p.name);
        p.op->finish();
    }
}

bool SceneManager::performLoad(const std::string& name) {
    Engine& engine = Engine::current();
    // Checked before the active scene goes, so a name that cannot load leaves the scene as it was.
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' couldn't be loaded: there is no scene of that name");
        return false;
    }
    const std::string path = scenePath(name);
    // Read before setActiveScene, after which activeScene() is the new scene. The new scene must
    // be active before the loader runs, because the loader creates its objects in the active one.
    const int oldScene = engine.activeScene().handle;
    const int handle = engine.createScene(name, buildIndexOf(name));
    engine.setActiveScene(handle);
    engine.unloadScene(oldScene);
    engine.markLevelLoaded();
    try {
        ContentLoader::loadScene(path);
    } catch (const ContentError& e) {
        Log::error(std::string("Scene '") + name + "' failed to load: " + e.what());
        return false;
    }
    const Scene s{handle, name, buildIndexOf(name)};
    // Raised only once the objects exist and are awake, so listeners can look them up; the
    // engine's own broadcast follows.
    loaded_.raise(s, LoadSceneMode::Single);
    engine.broadcastLevelLoaded(s.buildIndex);
    return true;
}

}  // namespace bs
