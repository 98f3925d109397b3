#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// What the plugin's answers cost when they come as queued messages delivered by object name at the
// frame's fixed point, against the same handler called directly: one frame with 100 answers each.
namespace {

class Receiver : public bs::Component {
public:
    int connected = 0;
    void onInternetConnection(const std::string& argument) {
        if (argument == "true") benchmark::DoNotOptimize(++connected);
    }
    bool receiveMessage(std::string_view method, const std::string& argument) override {
        if (method != "onInternetConnection") return false;
        onInternetConnection(argument);
        return true;
    }
};

struct MessageEngine {
    std::string dir;
    std::unique_ptr<bs::Engine> engine;
    Receiver* receiver = nullptr;
    MessageEngine() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "broadside-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        bs::Log::setEchoToStderr(false);
        bs::Engine::Config cfg;
        cfg.dataDir = dir;
        cfg.logToFile = false;
        engine = std::make_unique<bs::Engine>(cfg);
        // A scene's worth of other objects, so the look-up by name is not the only object.
        for (int i = 0; i < 500; ++i) engine->createGameObject("Isle" + std::to_string(i));
        receiver = &engine->createGameObject("QuorEvents").addComponent<Receiver>();
        engine->step(0.f);
    }
    ~MessageEngine() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

constexpr int kMessagesPerFrame = 100;

void BM_PluginAnswersDirect(benchmark::State& state) {
    MessageEngine m;
    for (auto _ : state) {
        for (int i = 0; i < kMessagesPerFrame; ++i) m.receiver->onInternetConnection((i & 1) ? "true" : "false");
        m.engine->step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_PluginAnswersDirect);

void BM_PluginAnswersQueued(benchmark::State& state) {
    MessageEngine m;
    for (auto _ : state) {
        for (int i = 0; i < kMessagesPerFrame; ++i)
            m.engine->postMessage("QuorEvents", "onInternetConnection", (i & 1) ? "true" : "false");
        m.engine->step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerFrame);
}
BENCHMARK(BM_PluginAnswersQueued);

const bool kRatios = [] {
    bench::compareRatio("BM_PluginAnswersQueued", "BM_PluginAnswersDirect");
    return true;
}();

}  // namespace
