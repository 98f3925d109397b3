#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/math.h"

namespace bs {

struct SceneInfo {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
};

// The engine: owns every object, runs the frame and dispatches the component moments.
class Engine {
public:
    struct Config {
        std::string dataDir;     // empty: $XDG_DATA_HOME/broadside
        std::string contentDir;  // the content tree
        std::uint64_t seed = 0;
        float fixedStep = 0.02f;
        bool logToFile = true;
    };

    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    const Config& config() const { return config_; }

    // One frame with the given real delta.
    void step(float realDelta);
    void runFrames(int frames, float realDelta);
    void runSeconds(float seconds, float realDelta);

    // Objects.
    GameObject& createGameObject(std::string name, Transform* parent = nullptr);
    // Creates a tree whose components are not awoken until finishConstruction(root).
    GameObject& createHeldGameObject(std::string name, Transform* parent = nullptr);
    void finishConstruction(GameObject& root);
    void destroy(GameObject& go);
    void destroy(Component& c);
    void destroy(GameObject& go, float delaySeconds);
    void destroyImmediateAll();
    // Copies an object tree through the field visitor; refs inside the copied tree point into the copy.
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    void dontDestroyOnLoad(GameObject& go);
    void markTemplate(GameObject& root);

    // Look-ups (live objects of loaded scenes, never templates).
    GameObject* find(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& go : objects_) {
            if (!go->alive() || go->isTemplate_ || (!includeInactive && !go->activeInHierarchy_)) continue;
            for (const auto& c : go->components_)
                if (c->alive())
                    if (T* t = detail::componentAs<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (!go->alive() || go->isTemplate_ || (!includeInactive && !go->activeInHierarchy_)) continue;
            if (T* t = go->getComponent<T>()) return t;
        }
        return nullptr;
    }
    std::vector<GameObject*> rootObjects(int sceneHandle) const;

    // Scenes (the scene module loads content into them).
    static constexpr int kPersistentScene = 1;  // objects that survive scene loads
    int createScene(const std::string& name, int buildIndex);
    SceneInfo* scene(int handle);
    const SceneInfo& activeScene() const;
    void setActiveScene(int handle);
    // Destroys every object of the scene and forgets it.
    void unloadScene(int handle);
    void markLevelLoaded();
    void broadcastLevelLoaded(int buildIndex);

    // Application notifications delivered to components.
    void notifyPause(bool paused);
    void notifyFocus(bool focused);
    void notifyQuit();

    // Message delivery by object name, queued from any thread and delivered on the main thread in
    // posting order at step 4 of the next frame (after input, before scene loads).
    void postMessage(std::string objectName, std::string method, std::string argument);
    bool sendMessage(std::string_view objectName, std::string_view method, const std::string& argument);

    // Modules.
    // One module per type: adding a second of a type already installed keeps the first.
    EngineModule& addModule(std::unique_ptr<EngineModule> m);
    template <class T>
    T* module() const {
        // The answer is kept per type until the module list changes; the list's version never repeats,
        // also across engines.
        struct Kept {
            std::uint64_t version = 0;
            T* module = nullptr;
        };
        thread_local constinit Kept kept{};
        if (kept.version != modulesVersion_) {
            kept.module = nullptr;
            for (const auto& m : modules_)
                if (T* t = dynamic_cast<T*>(m.get())) {
                    kept.module = t;
                    break;
                }
            kept.version = modulesVersion_;
        }
        return kept.module;
    }
    // The GUI pass calls every onGui(); the hooks run around each component's call.
    using GuiHook = std::function<void(Component&)>;
    void dispatchGui(const GuiHook& before = {}, const GuiHook& after = {});
    void dispatchWillRender(Component& c);

    // Routines.
    RoutineHandle startRoutine(Component& owner, Routine r);
    void stopRoutine(RoutineState* s);
    void stopAllRoutines(Component& owner);
    std::size_t liveRoutineCount() const;
    void addInvoke(Component& owner, std::function<void()> fn, float delay, float period, std::string tag);
    void cancelInvoke(Component& owner, const std::string& tag);
    bool isInvoking(const Component& owner, const std::string& tag) const;

    // Internal: called by GameObject and Component.
    void componentAttached(Component& c);
    void setComponentEnabled(Component& c, bool enabled);
    void propagateActive(GameObject& go);

private:
    struct Invocation {
        RefBase owner;
        std::function<void()> fn;
        double due = 0;
        float period = 0;
        std::string tag;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        RefBase target;
        double due = 0;
    };

    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void awakeAndEnable(GameObject& go);
    void deactivateTree(GameObject& go);
    void runPendingStarts();
    void runPhysicsStep();
    void resumeRoutines(bool physicsStep);
    void resume(RoutineState& s);
    void finishRoutine(RoutineState& s);
    void runInvokes();
    void deliverMessages();
    void freeDead();
    void collectTree(GameObject& go, std::vector<GameObject*>& out);
    void destroyTree(GameObject& root);
    template <class F>
    void forEachEnabled(F&& f);

    Config config_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[4];
    bool listHoles_[4] = {false, false, false, false};
    std::vector<Component*> pendingStarts_;
    std::vector<Transform*> activationStack_;  // children still to visit, for every propagateActive under way
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::uint64_t modulesVersion_ = 0;  // a new value for every change of modules_
    std::vector<SceneInfo> scenes_;
    int activeScene_ = 0;
    int nextSceneHandle_ = 2;
    bool deadPending_ = false;
    int physicsStepCount_ = 0;
    std::mutex messageMutex_;
    struct Message {
        std::string object, method, argument;
    };
    std::vector<Message> messages_;
};

// Shorthands for game code.
inline GameObject& instantiate(const GameObject& original, const Vec3& p, const Quat& r, Transform* parent = nullptr) {
    return Engine::current().instantiate(original, p, r, parent);
}
inline GameObject& instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::current().instantiate(original, parent);
}
inline void destroy(GameObject& go) { Engine::current().destroy(go); }
inline void destroy(Component& c) { Engine::current().destroy(c); }
inline void destroy(GameObject& go, float delay) { Engine::current().destroy(go, delay); }

}  // namespace bs
