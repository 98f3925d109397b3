/*
 * Runs a game world frame by frame. step() advances the clocks, then takes the components through
 * starts, physics, messages, updates, routines and timed calls before the modules render, and
 * frees dead objects last. Enabling a component enters it in the per-moment lists that the frame
 * walks, and disabling leaves a null hole there, so handlers may enable, disable or destroy things
 * in the middle of a walk. Destruction likewise only marks objects dead; their memory stays valid
 * until freeDead() at the end of the frame. Component handlers run through guarded(), so one that
 * throws is logged and the frame goes on.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace bs {
namespace {

Engine* gEngine = nullptr;
// Shared by all engines and only ever counted up. The first value handed out is 1, so the version
// 0 of an unused cache in module<T>() never matches an engine.
std::uint64_t gModulesVersions = 0;

// Stops an exception at the component that threw it and logs it with type, moment and object name.
// Callers get no result, so one that must know about a failure has to track it itself, as
// sendMessage() does.
template <class F>
void guarded(Component& c, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::exception(c.typeName() + "." + moment + " on \"" + c.name() + "\" failed: " + e.what());
    } catch (...) {
        Log::exception(c.typeName() + "." + moment + " on \"" + c.name() + "\" failed");
    }
}

// Indices into lists_, listHoles_ and Component::listIndex_. They must equal the bit positions in
// MomentBits, because enableComponent() tests bit k to fill list k.
constexpr int kUpdate = 0, kLate = 1, kFixed = 2, kGui = 3;

}  // namespace

Engine::Engine(Config config) : config_(std::move(config)) {
    if (gEngine) Log::warning("Engine: a second engine replaces the first");
    gEngine = this;
    Time::reset();
    Time::setFixedDeltaTime(config_.fixedStep);
    Random::initState(config_.seed);
    Application::initialize(config_.dataDir, config_.contentDir);
    // The directory is read back after initialize(), so that config_ and the log path below use
    // the one Application settled on.
    config_.dataDir = Application::dataDir();
    if (config_.logToFile) Log::setFile(config_.dataDir + "/player.log");
    modulesVersion_ = ++gModulesVersions;
    // The persistent scene goes in first and unloadScene() refuses to remove it, so scenes_ is
    // never empty and its front is a valid fallback for activeScene().
    scenes_.push_back({kPersistentScene, "DontDestroyOnLoad", -1, true});
    activeScene_ = createScene("Untitled", -1);
}

// Objects go before modules, because destroyTree() still reports each dying component to the
// modules.
Engine::~Engine() {
    destroyImmediateAll();
    freeDead();
    routines_.clear();
    // A new version makes module<T>() drop the pointer it keeps per type, which would otherwise
    // dangle once the modules are gone.
    modulesVersion_ = ++gModulesVersions;
    modules_.clear();
    if (config_.logToFile) Log::setFile("");
    // A newer engine may have taken over the global pointer; only the current holder clears it.
    if (gEngine == this) gEngine = nullptr;
}

// Needs a living engine; exists() tells whether there is one.
Engine& Engine::current() { return *gEngine; }
bool Engine::exists() { return gEngine != nullptr; }

EngineModule& Engine::addModule(std::unique_ptr<EngineModule> m) {
    const EngineModule& added = *m;
    for (auto& existing : modules_) {
        const EngineModule& present = *existing;
        // typeid on a reference gives the dynamic type, so this compares the concrete module
        // classes. On a match the new module is discarded with m and the caller gets the installed
        // one.
        if (typeid(present) == typeid(added)) return *existing;
    }
    EngineModule* raw = m.get();
    modules_.push_back(std::move(m));
    // Modules of equal order keep the order in which they were added. The sort moves only the
    // owning pointers, so raw stays valid.
    std::stable_sort(modules_.begin(), modules_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    modulesVersion_ = ++gModulesVersions;
    return *raw;
}

// ---- frame ---------------------------------------------------------------------------------------

void Engine::step(float realDelta) {
    Time::State& t = Time::state();
    ++t.frameCount;
    // A host clock that goes backwards or yields NaN or infinity must not poison game and real time.
    if (!(realDelta >= 0.f) || !std::isfinite(realDelta)) realDelta = 0;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtime += realDelta;
    float scaled = realDelta * t.timeScale;
    // The cap applies to game time only, while the unscaled clocks take the full delta. It also
    // bounds how many physics steps a long frame can cause below.
    if (scaled > t.maximumDeltaTime) scaled = t.maximumDeltaTime;
    t.deltaTime = scaled;
    t.time += scaled;

    // Starts come first so that new components take part in the physics steps below. Those steps
    // catch up with game time: with fixedTime 0, a step of 0.02 and time 0.05, two run, and the
    // remaining 0.01 counts towards the next frame. The small tolerance keeps rounding from
    // delaying a step that is exactly due.
    runPendingStarts();
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) runPhysicsStep();

    for (auto& m : modules_) m->sampleInput();
    deliverMessages();
    for (auto& m : modules_) m->applySceneLoads();

    // Starts components enabled by physics, messages or scene loads, so that they get their first
    // update in this frame.
    runPendingStarts();
    {
        auto& list = lists_[kUpdate];
        // The length is fixed before the walk, so a component enabled by an update() waits for the
        // next frame. The list may grow and reallocate meanwhile, hence the access by index.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_) guarded(*c, "update", [c] { c->update(); });
        }
    }
    resumeRoutines(false);
    runInvokes();
    // Components enabled during update, routines or timed calls start here and join the lateUpdate
    // pass below, so their first lateUpdate can come before their first update.
    runPendingStarts();
    {
        auto& list = lists_[kLate];
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_) guarded(*c, "lateUpdate", [c] { c->lateUpdate(); });
        }
    }

    for (auto& m : modules_) m->render();
    for (auto& m : modules_) m->guiPass();
    for (auto& m : modules_) m->endOfFrame();
    // The one place in a frame where memory is released; until here raw pointers to destroyed
    // objects and components can still be dereferenced.
    freeDead();
}

void Engine::runFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) step(realDelta);
}

// Needs a positive realDelta: step() counts a negative or non-finite one as 0, and then the end is
// never reached. The small margin avoids an extra frame from rounding, so 1 second at 0.25 takes
// four frames.
void Engine::runSeconds(float seconds, float realDelta) {
    const double end = Time::realtimeAsDouble() + seconds - 1e-9;
    while (Time::realtimeAsDouble() < end) step(realDelta);
}

void Engine::runPhysicsStep() {
    Time::State& t = Time::state();
    // Clock and step count advance before any handler runs, so fixedUpdate() sees the time at the
    // end of its step.
    t.fixedTime += t.fixedDeltaTime;
    ++t.fixedStepCount;
    t.inFixedStep = true;
    {
        auto& list = lists_[kFixed];
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_) guarded(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
        }
    }
    // Routines waiting for physics continue after all fixedUpdate() calls and before the modules
    // simulate the step.
    resumeRoutines(true);
    for (auto& m : modules_) m->physicsStep(t.fixedDeltaTime);
    t.inFixedStep = false;
}

void Engine::runPendingStarts() {
    // A start() may enable further components. They land in the emptied pendingStarts_ and are
    // taken by the next round, so all of them are started before this returns.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            // Cleared even when the component is skipped below. One that was disabled while
            // waiting can then be queued again by its next enableComponent().
            c->pendingStart_ = false;
            if (!c->alive() || c->started_ || !c->enabledCalled_) continue;
            // Set before the call, so start() runs at most once, even if it throws or disables and
            // re-enables its own component.
            c->started_ = true;
            guarded(*c, "start", [c] { c->start(); });
        }
    }
}

void Engine::dispatchGui(const GuiHook& before, const GuiHook& after) {
    auto& list = lists_[kGui];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        if (before) before(*c);
        guarded(*c, "onGui", [c] { c->onGui(); });
        if (after) after(*c);
    }
}

// Unlike the list walks this does not ask for started_, so an enabled component can get the call
// before its start().
void Engine::dispatchWillRender(Component& c) {
    if (c.alive() && c.enabledCalled_) guarded(c, "onWillRenderObject", [&c] { c.onWillRenderObject(); });
}

// ---- objects -------------------------------------------------------------------------------------

GameObject& Engine::createGameObject(std::string name, Transform* parent) {
    GameObject& go = createHeldGameObject(std::move(name), parent);
    finishConstruction(go);
    return go;
}

GameObject& Engine::createHeldGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject& go = *objects_.back();
    // Held before it gets a parent, so that propagateActive() cannot wake it while the tree is
    // still being built.
    go.held_ = true;
    if (parent) {
        go.sceneHandle_ = parent->gameObject().sceneHandle_;
        go.isTemplate_ = parent->gameObject().isTemplate_;
        go.transform().setParent(parent, false);
    } else {
        // A root joins the active scene, while a child takes scene and template state from its
        // parent.
        go.sceneHandle_ = activeScene_;
    }
    return go;
}

void Engine::finishConstruction(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    // The whole tree is released before the first awake(), because a child still held would be
    // left inactive by the walk from the root.
    for (GameObject* g : tree) g->held_ = false;
    propagateActive(root);
}

// Lists parents before their children. Callers work on this snapshot, since handlers may change
// the hierarchy while they run.
void Engine::collectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* c : go.transform().children()) collectTree(c->gameObject(), out);
}

void Engine::propagateActive(GameObject& go) {
    if (!go.alive()) return;
    const Transform* p = go.transform().parent();
    // An object is active only if its own flag is set, it is neither held nor a template, and its
    // parent is active. Handlers run only when this result changes, so repeated calls are
    // harmless.
    const bool want = go.activeSelf_ && !go.held_ && !go.isTemplate_ &&
                      (!p || p->gameObject().activeInHierarchy_);
    if (want != go.activeInHierarchy_) {
        go.activeInHierarchy_ = want;
        if (want) {
            awakeAndEnable(go);
        } else {
            deactivateTree(go);
        }
    }
    // The children see the new state of their parent. Handlers may reparent, so the walk goes over a
    // copy of the list, kept on a stack shared by the nested calls (read by index: it may grow).
    const std::vector<Transform*>& children = go.transform().children();
    if (children.empty()) return;
    const std::size_t from = activationStack_.size();
    activationStack_.insert(activationStack_.end(), children.begin(), children.end());
    const std::size_t to = activationStack_.size();
    // Nested calls push their children above index to and shrink the stack back to that size, so
    // the entries from from up to to stay intact throughout this loop.
    for (std::size_t i = from; i < to; ++i) propagateActive(activationStack_[i]->gameObject());
    activationStack_.resize(from);
}

void Engine::awakeAndEnable(GameObject& go) {
    // The size is read again on every round because awake() and onEnable() may attach components.
    // The flags are checked again too, as a handler may destroy a component or deactivate the
    // object halfway.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (!c->alive() || !go.activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call, so that a nested activation from inside awake() does not wake
            // the component a second time.
            c->awoken_ = true;
            guarded(*c, "awake", [c] { c->awake(); });
        }
        if (c->alive() && c->enabled_ && go.activeInHierarchy_) enableComponent(*c);
    }
}

// Handles only the object's own components; propagateActive() goes on to the children.
// Deactivation also stops routines, whereas disabling a single component leaves its routines
// running.
void Engine::deactivateTree(GameObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (!c->alive()) continue;
        disableComponent(*c);
        stopAllRoutines(*c);
    }
}

void Engine::componentAttached(Component& c) {
    GameObject& go = c.gameObject();
    // On an inactive object nothing happens yet; awakeAndEnable() wakes the component when the
    // object becomes active.
    if (!go.activeInHierarchy_) return;
    c.awoken_ = true;
    guarded(c, "awake", [&c] { c.awake(); });
    if (c.alive() && c.enabled_ && go.activeInHierarchy_) enableComponent(c);
}

void Engine::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.gameObject().activeInHierarchy_) return;
    if (enabled) {
        // An unawoken component on an active object can occur while awakeAndEnable() is still at
        // an earlier sibling, whose awake() enables this one.
        if (!c.awoken_) {
            c.awoken_ = true;
            guarded(c, "awake", [&c] { c.awake(); });
        }
        if (c.alive() && c.enabled_) enableComponent(c);
    } else {
        disableComponent(c);
    }
}

void Engine::enableComponent(Component& c) {
    // Keeps onEnable() and onDisable() strictly alternating and a component from entering the
    // lists twice.
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    // A mask of 5 has bits 0 and 2 set, so the component joins the update and fixedUpdate lists.
    // The index kept for each list lets disableComponent() find the entry without a search.
    for (int k = 0; k < 4; ++k) {
        if (c.momentMask_ & (1u << k)) {
            c.listIndex_[k] = static_cast<int>(lists_[k].size());
            lists_[k].push_back(&c);
        }
    }
    // The pending flag keeps the queue free of duplicates when a component is enabled, disabled
    // and enabled again before its start.
    if (!c.started_ && !c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(&c);
    }
    // Called last, when the lists are complete, so that an onEnable() that disables its own
    // component finds entries to take out.
    guarded(c, "onEnable", [&c] { c.onEnable(); });
}

void Engine::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    for (int k = 0; k < 4; ++k) {
        if (c.listIndex_[k] >= 0) {
            // The entry becomes null instead of being erased, because a walk over this list may be
            // under way and the indices of the others must hold. freeDead() closes the gaps.
            lists_[k][static_cast<std::size_t>(c.listIndex_[k])] = nullptr;
            c.listIndex_[k] = -1;
            listHoles_[k] = true;
        }
    }
    guarded(c, "onDisable", [&c] { c.onDisable(); });
}

void Engine::destroy(GameObject& go) {
    if (!go.alive()) return;
    destroyTree(go);
}

void Engine::destroyTree(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    // The whole tree is disabled and its routines stopped before the first onDestroy(), so no such
    // handler meets a still enabled part of the tree as it was collected.
    for (GameObject* g : tree) {
        if (!g->alive()) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->alive()) continue;
            disableComponent(*c);
            stopAllRoutines(*c);
        }
    }
    for (GameObject* g : tree) {
        if (!g->alive()) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->alive()) continue;
            // A component that never woke gets no onDestroy(), for example one on an object that
            // was never active. The modules are told about it in any case, while it still counts
            // as alive.
            if (c->awoken_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
            for (auto& m : modules_) m->componentDestroyed(*c);
            c->markDead();
        }
    }
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = false;
        g->markDead();
    }
    // Only the root is detached, so a surviving parent no longer lists it; the links inside the
    // dead tree do not matter.
    root.transform().detachFromParent();
    deadPending_ = true;
}

void Engine::destroy(Component& c) {
    if (!c.alive()) return;
    disableComponent(c);
    stopAllRoutines(c);
    if (c.awoken_) guarded(c, "onDestroy", [&c] { c.onDestroy(); });
    for (auto& m : modules_) m->componentDestroyed(c);
    c.markDead();
    deadPending_ = true;
}

void Engine::destroy(GameObject& go, float delaySeconds) {
    if (delaySeconds <= 0) {
        destroy(go);
        return;
    }
    // The delay runs in game time and so follows the time scale. runInvokes() carries it out and
    // passes over a target that is already gone.
    delayedDestroys_.push_back({RefBase(&go), Time::timeAsDouble() + delaySeconds});
}

void Engine::destroyImmediateAll() {
    // Roots go newest first, each taking its children along. Nothing leaves objects_ during
    // destruction, so the indices hold.
    for (std::size_t i = objects_.size(); i-- > 0;) {
        GameObject* g = objects_[i].get();
        if (g->alive() && !g->transform().parent()) destroyTree(*g);
    }
    // Catches what is still alive, such as objects created by handlers during the first pass. The
    // size is read on each round, so later additions are reached as well.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* g = objects_[i].get();
        if (g->alive()) destroyTree(*g);
    }
}

void Engine::dontDestroyOnLoad(GameObject& go) {
    // The whole tree moves, even when go is a child, because unloadScene() decides by the scene of
    // the root.
    GameObject* root = &go.transform().root()->gameObject();
    std::vector<GameObject*> tree;
    collectTree(*root, tree);
    for (GameObject* g : tree) {
        g->sceneHandle_ = kPersistentScene;
        g->dontDestroyOnLoad_ = true;
    }
}

void Engine::markTemplate(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    for (GameObject* g : tree) g->isTemplate_ = true;
    // Template state rules out being active, so this disables any part of the tree that was
    // already running.
    propagateActive(root);
}

void Engine::freeDead() {
    if (!deadPending_) {
        // Without deaths there may still be holes left by disabled components; then only the lists
        // are compacted.
        for (int k = 0; k < 4; ++k)
            if (listHoles_[k]) goto compact;
        return;
    }
    {
        auto isDeadComponent = [](Component* c) { return !c->alive(); };
        // Must come before the components are freed, since the queue holds raw pointers and the
        // test reads the component.
        pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), isDeadComponent),
                             pendingStarts_.end());
        // Living objects shed their dead components here. The components of dead objects go with
        // their owner in the erase below.
        for (auto& go : objects_) {
            if (!go->alive()) continue;
            auto& cs = go->components_;
            cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->alive(); }), cs.end());
        }
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& g) { return !g->alive(); }),
                       objects_.end());
        deadPending_ = false;
    }
compact:
    // Closes the holes and keeps the call order: A, null, C becomes A, C, and the index kept by C
    // changes from 2 to 1. No walk over the lists may be under way here.
    for (int k = 0; k < 4; ++k) {
        if (!listHoles_[k]) continue;
        auto& list = lists_[k];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->listIndex_[k] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        listHoles_[k] = false;
    }
}

// ---- look-ups --------------------------------------------------------------------------------

GameObject* Engine::find(std::string_view nameOrPath) const {
    // For "Ship/Deck/Gun" the head is "Ship", which must be a root, and "Deck/Gun" is looked up
    // below it. A name without a slash matches at any depth, and the oldest active object wins.
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& go : objects_) {
        if (!go->alive() || go->isTemplate_ || !go->activeInHierarchy_) continue;
        if (slash != std::string_view::npos && go->transform().parent()) continue;
        if (go->name() != head) continue;
        if (slash == std::string_view::npos) return go.get();
        Transform* t = go->transform().find(std::string(nameOrPath.substr(slash + 1)));
        // If the rest of the path is missing or inactive, the search goes on with the next root of
        // the same name.
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

// Inactive roots are included, unlike in find(); templates are left out.
std::vector<GameObject*> Engine::rootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (go->alive() && !go->isTemplate_ && !go->transform().parent() && go->sceneHandle_ == sceneHandle)
            out.push_back(go.get());
    return out;
}

// ---- scenes --------------------------------------------------------------------------------------

int Engine::createScene(const std::string& name, int buildIndex) {
    const int h = nextSceneHandle_++;
    scenes_.push_back({h, name, buildIndex, true});
    return h;
}

// The pointer goes stale when a scene is created or unloaded, as both change the vector.
SceneInfo* Engine::scene(int handle) {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

const SceneInfo& Engine::activeScene() const {
    for (const auto& s : scenes_)
        if (s.handle == activeScene_) return s;
    return scenes_.front();
}

void Engine::setActiveScene(int handle) {
    // An unknown handle is ignored and the active scene stays as it was.
    if (scene(handle)) activeScene_ = handle;
}

void Engine::unloadScene(int handle) {
    if (handle == kPersistentScene) return;
    // Newest first: the facilities under the objects (physics fixtures, for one) keep their newest
    // entries at the front, so a large scene comes down in linear time.
    for (std::size_t i = objects_.size(); i-- > 0;) {
        GameObject* g = objects_[i].get();
        if (g->alive() && !g->isTemplate_ && g->sceneHandle_ == handle && !g->transform().parent()) destroyTree(*g);
    }
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [handle](const SceneInfo& s) { return s.handle == handle; }),
                  scenes_.end());
}

void Engine::markLevelLoaded() { Time::state().levelLoadTime = Time::timeAsDouble(); }

template <class F>
void Engine::forEachEnabled(F&& f) {
    // Targets are collected before the first call, because handlers may create or destroy objects.
    // One destroyed meanwhile is skipped, but one merely disabled by an earlier handler still gets
    // its call.
    std::vector<RefBase> targets;
    for (const auto& go : objects_) {
        if (!go->alive() || !go->activeInHierarchy_) continue;
        for (const auto& c : go->components_)
            if (c->alive() && c->enabledCalled_) targets.emplace_back(c.get());
    }
    for (const RefBase& r : targets)
        if (auto* c = static_cast<Component*>(r.object())) f(*c);
}

void Engine::broadcastLevelLoaded(int buildIndex) {
    forEachEnabled([buildIndex](Component& c) { guarded(c, "onLevelWasLoaded", [&] { c.onLevelWasLoaded(buildIndex); }); });
}

void Engine::notifyPause(bool paused) {
    Application::setPausedState(paused);
    forEachEnabled([paused](Component& c) { guarded(c, "onApplicationPause", [&] { c.onApplicationPause(paused); }); });
}

void Engine::notifyFocus(bool focused) {
    Application::setFocusedState(focused);
    forEachEnabled([focused](Component& c) { guarded(c, "onApplicationFocus", [&] { c.onApplicationFocus(focused); }); });
}

void Engine::notifyQuit() {
    forEachEnabled([](Component& c) { guarded(c, "onApplicationQuit", [&] { c.onApplicationQuit(); }); });
}

// ---- messages ------------------------------------------------------------------------------------

void Engine::postMessage(std::string objectName, std::string method, std::string argument) {
    // The lock covers only the queue, which is what lets other threads post while the main thread
    // runs a frame.
    std::lock_guard<std::mutex> lock(messageMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

bool Engine::sendMessage(std::string_view objectName, std::string_view method, const std::string& argument) {
    GameObject* go = find(objectName);
    if (!go) {
        Log::warning("SendMessage " + std::string(method) + ": no active object named " + std::string(objectName));
        return false;
    }
    // Each component is guarded like any other moment: a handler that throws is logged and the
    // others, and the rest of the queued messages, still get theirs. A handler that threw counts as
    // a receiver, so its failure is reported once, as the exception.
    const std::string moment = "receiveMessage(" + std::string(method) + ")";
    bool handled = false;
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->alive()) continue;
        // guarded() swallows exceptions, so the flag starts out true and is cleared only once
        // receiveMessage() has returned.
        bool threw = true;
        guarded(*c, moment.c_str(), [&] {
            if (c->receiveMessage(method, argument)) handled = true;
            threw = false;
        });
        if (threw) handled = true;
    }
    if (!handled) {
        Log::warning("SendMessage " + std::string(method) + " has no receiver on " + std::string(objectName));
        return false;
    }
    return true;
}

void Engine::deliverMessages() {
    std::vector<Message> batch;
    {
        std::lock_guard<std::mutex> lock(messageMutex_);
        // Taking the queue by swap frees the lock before any handler runs. A handler can therefore
        // post without deadlock, and its message waits for the next frame.
        batch.swap(messages_);
    }
    for (const Message& m : batch) sendMessage(m.object, m.method, m.argument);
}

// ---- routines ------------------------------------------------------------------------------------

RoutineHandle Engine::startRoutine(Component& owner, Routine r) {
    // release() hands the coroutine over to the engine, so the refusal below must destroy it
    // itself.
    Routine::Handle h = r.release();
    if (!h) return {};
    if (!owner.alive() || !owner.gameObject().activeInHierarchy()) {
        Log::error("Routine couldn't be started because the object \"" + owner.name() + "\" is inactive");
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    h.promise().state = s.get();
    // Registered with owner and engine before the first resume, because the body runs at once up
    // to its first wait and may stop itself on the way. The local shared pointer keeps the state
    // alive meanwhile.
    owner.routines_.push_back(s.get());
    routines_.push_back(s);
    RoutineHandle handle{std::weak_ptr<RoutineState>(s)};
    resume(*s);
    return handle;
}

void Engine::resume(RoutineState& s) {
    // A coroutine must not be destroyed while it executes. With this flag set, stopRoutine() only
    // leaves a mark, which is acted on after control returns here.
    s.running = true;
    s.wait = WaitKind::None;
    s.handle.resume();
    s.running = false;
    if (s.handle.done() || s.stopped) finishRoutine(s);
}

void Engine::finishRoutine(RoutineState& s) {
    if (s.finished) return;
    // Set before the coroutine is destroyed, since that runs the destructors of its locals and one
    // of them might stop this routine again.
    s.finished = true;
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
    if (s.owner) {
        auto& v = s.owner->routines_;
        // Only the owner's list is updated here. The state stays in routines_ until
        // resumeRoutines() removes it, so raw pointers held by a walk remain valid.
        v.erase(std::remove(v.begin(), v.end(), &s), v.end());
        s.owner = nullptr;
    }
    s.predicate = nullptr;
    s.operation = nullptr;
}

void Engine::stopRoutine(RoutineState* s) {
    if (!s || s->finished) return;
    s->stopped = true;
    if (!s->running) finishRoutine(*s);
}

void Engine::stopAllRoutines(Component& owner) {
    const std::size_t n = owner.routines_.size();
    if (n == 0) return;
    // Stopping takes each routine out of the owner's list, so the walk goes over a copy; a few fit on
    // the stack.
    constexpr std::size_t kOnStack = 8;
    if (n <= kOnStack) {
        RoutineState* copy[kOnStack];
        std::copy(owner.routines_.begin(), owner.routines_.end(), copy);
        for (std::size_t i = 0; i < n; ++i) stopRoutine(copy[i]);
        return;
    }
    std::vector<RoutineState*> copy = owner.routines_;
    for (RoutineState* s : copy) stopRoutine(s);
}

void Engine::resumeRoutines(bool physicsStep) {
    // Routines started during the pass lie beyond n; they have already run up to their first wait
    // and are looked at in the next pass.
    const std::size_t n = routines_.size();
    const int stepCount = Time::state().fixedStepCount;
    bool anyFinished = false;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->finished) {
            anyFinished = true;
            continue;
        }
        if (s->running) continue;
        // A physics wait recorded at step 7 is not due while the count is 7, only from 8 on, so it
        // cannot resume within the same step. The frame pass ignores physics waits and asks
        // ready() about the rest.
        const bool due = physicsStep ? (s->wait == WaitKind::PhysicsStep && s->physicsStep < stepCount)
                                     : (s->wait != WaitKind::PhysicsStep && s->ready());
        if (due) resume(*s);
        if (s->finished) anyFinished = true;
    }
    if (anyFinished)
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->finished; }),
                        routines_.end());
}

std::size_t Engine::liveRoutineCount() const {
    std::size_t n = 0;
    for (const auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

void Engine::addInvoke(Component& owner, std::function<void()> fn, float delay, float period, std::string tag) {
    // A negative delay counts as 0. Even then fn does not run here but in the next runInvokes(),
    // which for a call from update() is later in the same frame.
    invokes_.push_back({RefBase(&owner), std::move(fn), Time::timeAsDouble() + std::max(delay, 0.f), period,
                        std::move(tag), false});
}

void Engine::cancelInvoke(Component& owner, const std::string& tag) {
    // Entries are only marked, because the call may come from a function that runInvokes() is
    // running at that moment. An empty tag cancels all of the owner's entries.
    for (auto& inv : invokes_)
        if (inv.owner.object() == &owner && (tag.empty() || inv.tag == tag)) inv.cancelled = true;
}

bool Engine::isInvoking(const Component& owner, const std::string& tag) const {
    for (const auto& inv : invokes_)
        if (!inv.cancelled && inv.owner.object() == &owner && (tag.empty() || inv.tag == tag)) return true;
    return false;
}

void Engine::runInvokes() {
    const double now = Time::timeAsDouble();
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Invocation& inv = invokes_[i];
        if (inv.cancelled) continue;
        // Only the owner's existence counts here; a disabled component or an inactive object still
        // gets its timed calls.
        auto* owner = static_cast<Component*>(inv.owner.object());
        if (!owner) {
            inv.cancelled = true;
            continue;
        }
        if (now + 1e-9 < inv.due) continue;
        // Called through a copy: fn may add invocations and reallocate the vector, which would
        // leave inv dangling. For the same reason inv is updated before the call and not touched
        // after it.
        std::function<void()> fn = inv.fn;
        // The due time advances by the period, not from now, so calls do not drift. With due 1.0,
        // period 0.1 and now 1.35, one call is made and due becomes 1.1; the backlog is worked off
        // at one call a frame.
        if (inv.period > 0)
            inv.due += inv.period;
        else
            inv.cancelled = true;
        guarded(*owner, "invoke", fn);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& v) { return v.cancelled; }),
                   invokes_.end());

    if (!delayedDestroys_.empty()) {
        // Due entries are moved out before anything is destroyed, because an onDestroy() may
        // schedule further delayed destroys and change the list.
        std::vector<DelayedDestroy> due;
        for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
            if (now + 1e-9 >= it->due) {
                due.push_back(*it);
                it = delayedDestroys_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due)
            if (auto* g = static_cast<GameObject*>(d.target.object())) destroy(*g);
    }
}

}  // namespace bs
