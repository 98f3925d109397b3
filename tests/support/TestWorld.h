#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bs::test {

// A fresh engine for one test: a temporary data dir, a seed, a fixed frame step and the real content
// tree. Everything runs through the engine's own frame; nothing is called behind its back.
class TestWorld {
public:
    struct Options {
        std::uint64_t seed = 1;
        float frameStep = 1.f / 60.f;
        float fixedStep = 0.02f;
        std::string contentDir;  // empty: the repository's content/
        std::string dataDir;     // empty: a fresh temporary dir, removed afterwards
        // Before every engine start (the first and each restart): process-wide state back to that of
        // a new process.
        std::function<void()> freshProcess;
        // After every engine start: installs what the run needs (the plugin runtime, say); what it
        // returns is kept until the engine has stopped.
        std::function<std::shared_ptr<void>(Engine&)> boot;
        // Opened after every start, as the player opens its first scene; empty: none.
        std::string firstScene;
    };

    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }
    float frameStep() const { return options_.frameStep; }
    // What Options::boot returned for the running engine.
    const std::shared_ptr<void>& booted() const { return booted_; }

    void step() { engine_->step(options_.frameStep); }
    void runFrames(int n) { engine_->runFrames(n, options_.frameStep); }
    void runSeconds(float seconds) { engine_->runSeconds(seconds, options_.frameStep); }
    // Runs frames until the predicate holds or the time (real seconds) runs out; true if it held.
    template <class P>
    bool runUntil(P&& predicate, float maxSeconds) {
        const int frames = static_cast<int>(maxSeconds / options_.frameStep) + 1;
        for (int i = 0; i < frames; ++i) {
            if (predicate()) return true;
            step();
        }
        return predicate();
    }

    // Loads a scene of the build list now (as the first scene of a run).
    bool loadScene(const std::string& name);
    GameObject* find(const std::string& nameOrPath) const { return engine_->find(nameOrPath); }
    GameObject& create(const std::string& name) { return engine_->createGameObject(name); }
    // The stick axes as a player would hold them ("Horizontal", "Vertical" in [-1, 1]).
    void setAxis(const std::string& name, float value);
    void releaseAxes();
    // Presses a canvas button (or any pointer target) by object name or path, as a touch would.
    bool press(const std::string& nameOrPath);

    // Restarts the engine on the same data dir (a new process, as far as the game can tell).
    void restart();

    static std::string repositoryContentDir();

private:
    void startEngine();
    void stopEngine();

    Options options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<void> booted_;
};

// Collects engine log lines for assertions.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    std::vector<std::string> errors() const;
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(), kinds_.clear(); }

private:
    void onMessage(const std::string& message, const std::string& trace, LogType type);
    std::vector<std::string> lines_;
    std::vector<LogType> kinds_;
    bool previousEcho_;
};

}  // namespace bs::test
