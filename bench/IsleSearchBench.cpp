#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

// A world of `blocks` blocks of ten islands each, laid by a real spawner, and a fixed stream of
// candidates drawn as the spawner draws them; both searches answer the same candidates.
struct IsleWorld {
    std::string dir;
    std::unique_ptr<bs::Engine> engine;
    SpawnIsles* spawner = nullptr;
    std::vector<bs::Vec3> candidates;

    explicit IsleWorld(int blocks) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "broadside-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        bs::Log::setEchoToStderr(false);
        bs::Engine::Config cfg;
        cfg.dataDir = dir;
        cfg.logToFile = false;
        cfg.seed = 7;
        engine = std::make_unique<bs::Engine>(cfg);
        bs::GameObject& isle = engine->createHeldGameObject("Isle");
        engine->markTemplate(isle);
        engine->finishConstruction(isle);
        bs::GameObject& holder = engine->createHeldGameObject("SpawnIsles");
        spawner = &holder.addComponent<SpawnIsles>();
        spawner->Templates.emplace_back(&isle);
        engine->finishConstruction(holder);
        // Blocks in a square spiral around the start, as a voyage would lay them.
        int x = 0, z = 0, dx = 1, dz = 0, leg = 1, done = 0;
        while (done < blocks) {
            for (int turn = 0; turn < 2 && done < blocks; ++turn) {
                for (int i = 0; i < leg && done < blocks; ++i) {
                    x += dx, z += dz;
                    TriggerSpawnIsle::OnNewBlockPosition.raise(bs::Vec3(300.f * x, 0.f, 300.f * z));
                    ++done;
                }
                const int t = dx;
                dx = -dz, dz = t;
            }
            ++leg;
        }
        for (int i = 0; i < 4096; ++i)
            candidates.push_back(BaseSpawn::RandomPosition(0, 150, bs::Vec3(300.f * x, 0.f, 300.f * z)));
    }
    ~IsleWorld() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void run(benchmark::State& state, SpawnIsles::NeighbourSearch search) {
    IsleWorld w(static_cast<int>(state.range(0)));
    w.spawner->setNeighbourSearch(search);
    std::size_t i = 0;
    int far = 0;
    for (auto _ : state) {
        far += w.spawner->IsFarFromIsles(w.candidates[i++ & 4095]) ? 1 : 0;
        benchmark::DoNotOptimize(far);
    }
    state.counters["isles"] = static_cast<double>(w.spawner->SpawnObjects.size());
}

void BM_IsleSearchGrid(benchmark::State& state) { run(state, SpawnIsles::NeighbourSearch::Grid); }
void BM_IsleSearchLinear(benchmark::State& state) { run(state, SpawnIsles::NeighbourSearch::Linear); }

BENCHMARK(BM_IsleSearchGrid)->Arg(8)->Arg(80)->Arg(800);
BENCHMARK(BM_IsleSearchLinear)->Arg(8)->Arg(80)->Arg(800);

const bool registered = (bench::compareRatio("BM_IsleSearchGrid", "BM_IsleSearchLinear"), true);

}  // namespace
