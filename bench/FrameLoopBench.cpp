#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

class Counter : public bs::Component {
public:
    int ticks = 0;
    void update() override { benchmark::DoNotOptimize(++ticks); }
};

class Waiter : public bs::Component {};

bs::Routine forever(int& resumes) {
    for (;;) {
        co_await bs::Wait::nextFrame();
        benchmark::DoNotOptimize(++resumes);
    }
}

// A bare engine (no scenes, no physics module): what is measured is the dispatch itself.
struct BareEngine {
    std::string dir;
    std::unique_ptr<bs::Engine> engine;
    BareEngine() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "broadside-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        bs::Log::setEchoToStderr(false);
        bs::Engine::Config cfg;
        cfg.dataDir = dir;
        cfg.logToFile = false;
        engine = std::make_unique<bs::Engine>(cfg);
    }
    ~BareEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

constexpr int kComponents = 10000;

std::vector<bs::Component*> makeCounters(bs::Engine& e) {
    std::vector<bs::Component*> out;
    for (int i = 0; i < kComponents; ++i) {
        bs::GameObject& go = e.createGameObject("c");
        out.push_back(&go.addComponent<Counter>());
    }
    e.step(0.f);  // everything started
    return out;
}

// One frame of the engine with 10,000 components that only update; the frame's fixed costs are part of
// it, so the ratio to the plain loop below is an upper bound of the dispatch overhead.
void BM_EngineUpdateDispatch(benchmark::State& state) {
    BareEngine b;
    makeCounters(*b.engine);
    for (auto _ : state) b.engine->step(0.f);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineUpdateDispatch);

// The same objects, called through a plain loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    BareEngine b;
    std::vector<bs::Component*> comps = makeCounters(*b.engine);
    for (auto _ : state)
        for (bs::Component* c : comps) c->update();
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

// 10,000 routines waiting for the next frame, all resumed every frame.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
    BareEngine b;
    int resumes = 0;
    for (int i = 0; i < kComponents; ++i) {
        bs::GameObject& go = b.engine->createGameObject("r");
        go.addComponent<Waiter>().startRoutine(forever(resumes));
    }
    for (auto _ : state) b.engine->step(0.f);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_ResumeWaitingRoutines);

const bool kRatios = [] {
    bench::compareRatio("BM_EngineUpdateDispatch", "BM_PlainVirtualLoop");
    return true;
}();

}  // namespace
