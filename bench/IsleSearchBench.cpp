#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "BenchRatio.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/physics/Physics.h"
#include "platform/scene/AssetDatabase.h"

namespace {

using Search = SpawnIsles::NeighbourSearch;

constexpr std::uint64_t kSeed = 7;
constexpr std::size_t kCandidates = 4096;

// An island spawner as the Game scene has it (the four island templates of the content), in an engine
// of its own: ten islands around the start, then ten for every new block, blocks laid ring by ring
// through the event the world blocks raise.
class IsleField {
public:
    explicit IsleField(std::uint64_t seed) : world_(seed) {}

    // Creates the spawner (which lays the start at once) and lays blocks until there are `isles`.
    // Empty when that worked.
    std::string lay(std::size_t isles, Search search) {
        bs::Engine& e = world_.engine();
        bs::AssetDatabase& db = bs::AssetDatabase::instance();
        bs::GameObject& holder = e.createHeldGameObject("Spawners");
        spawner_ = &holder.addComponent<SpawnIsles>();
        spawner_->setNeighbourSearch(search);
        for (const char* name : {"Isle0", "Isle1", "Isle2", "Isle3"})
            if (bs::GameObject* t = db.templateRoot(name)) spawner_->Templates.emplace_back(t);
        bs::GameObject* block = db.templateRoot("WorldBlock");
        if (spawner_->Templates.size() != 4 || !block) return "the island or block templates are missing";
        side_ = block->transform().localScale().x;
        e.finishConstruction(holder);
        for (const bs::Vec3& centre : bench::blockCentres(1, isles / 10, side_)) {
            if (count() >= isles) break;
            TriggerSpawnIsle::OnNewBlockPosition.raise(centre);
            // A ship entering a block lays its eight neighbours in one frame, and the physics step
            // then moves the new islands' bodies to where the spawner put them; without that they
            // would all pile up where the templates stand.
            if (++blocks_ % 8 == 0) bs::Physics::syncTransforms();
        }
        if (count() != isles)
            return "laid " + std::to_string(count()) + " islands instead of " + std::to_string(isles);
        return world_.firstError();
    }

    std::size_t count() const { return spawner_ ? spawner_->SpawnObjects.size() : 0; }
    SpawnIsles& spawner() { return *spawner_; }

    std::vector<bs::Vec3> positions() const {
        std::vector<bs::Vec3> out;
        for (const auto& isle : spawner_->SpawnObjects) out.push_back(isle->transform().position());
        return out;
    }

    // Draws as the spawner draws them, around the centres of the blocks the world would lay next.
    std::vector<bs::Vec3> nextDraws(std::size_t n) const {
        const std::vector<bs::Vec3> centres = bench::blockCentres(1, blocks_ + 24, side_);
        std::vector<bs::Vec3> out;
        for (std::size_t i = 0; out.size() < n; ++i)
            out.push_back(SpawnIsles::RandomPosition(0, spawner_->distanceToSpawn,
                                                     centres[blocks_ + i % (centres.size() - blocks_)]));
        return out;
    }

private:
    bench::BattleWorld world_;
    SpawnIsles* spawner_ = nullptr;
    float side_ = 300.f;
    std::size_t blocks_ = 0;
};

// Both searches lay a world of this size from the same seed; the islands must be the same, one for one.
// Checked once per size (the linear world of the largest size takes a while).
const std::string& placementCheck(std::size_t isles) {
    static std::map<std::size_t, std::string> done;
    auto it = done.find(isles);
    if (it != done.end()) return it->second;
    // One engine at a time: the engine and its random generator are the process's own.
    std::vector<bs::Vec3> placed[2];
    std::string verdict;
    for (Search how : {Search::Grid, Search::Linear}) {
        IsleField field(kSeed);
        if (verdict.empty()) verdict = field.lay(isles, how);
        placed[how == Search::Grid ? 0 : 1] = field.positions();
    }
    if (verdict.empty() && placed[0] != placed[1])
        verdict = "the grid and the linear scan placed different islands";
    return done.emplace(isles, verdict).first->second;
}

// A whole world of `isles` islands laid by the spawner; only the laying is timed.
void placement(benchmark::State& state, std::size_t isles, Search search) {
    if (const std::string& bad = placementCheck(isles); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<IsleField>(kSeed);
        state.ResumeTiming();
        const std::string bad = field->lay(isles, search);
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
        if (!bad.empty()) {
            state.SkipWithError(bad.c_str());
            break;
        }
    }
    state.counters["isles"] = static_cast<double>(isles);
}

// One draw checked against a world of `isles` islands, as the spawner checks every draw.
void search(benchmark::State& state, std::size_t isles, Search how) {
    IsleField field(kSeed);
    if (const std::string bad = field.lay(isles, Search::Grid); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    const std::vector<bs::Vec3> draws = field.nextDraws(kCandidates);
    SpawnIsles& s = field.spawner();
    std::vector<bool> byGrid;
    for (const bs::Vec3& d : draws) byGrid.push_back(s.IsFarFromIsles(d));
    s.setNeighbourSearch(Search::Linear);
    for (std::size_t i = 0; i < draws.size(); ++i)
        if (s.IsFarFromIsles(draws[i]) != byGrid[i]) {
            state.SkipWithError("the grid and the linear scan disagree on a draw");
            return;
        }
    s.setNeighbourSearch(how);
    std::size_t i = 0, far = 0;
    for (auto _ : state) {
        far += s.IsFarFromIsles(draws[i++ % kCandidates]) ? 1 : 0;
        benchmark::DoNotOptimize(far);
    }
    state.counters["isles"] = static_cast<double>(isles);
    state.counters["accepted"] = static_cast<double>(far) / static_cast<double>(state.iterations());
}

const bool kRegistered = [] {
    for (std::size_t isles : {std::size_t{500}, std::size_t{8000}}) {
        const std::string n = "/" + std::to_string(isles);
        benchmark::RegisterBenchmark(("BM_IslePlacementGrid" + n).c_str(), placement, isles, Search::Grid)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_IslePlacementLinear" + n).c_str(), placement, isles, Search::Linear)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_IsleSearchGrid" + n).c_str(), search, isles, Search::Grid);
        benchmark::RegisterBenchmark(("BM_IsleSearchLinear" + n).c_str(), search, isles, Search::Linear);
    }
    bench::compareRatio("BM_IslePlacementGrid", "BM_IslePlacementLinear");
    bench::compareRatio("BM_IsleSearchGrid", "BM_IsleSearchLinear");
    bench::compareRatio("BM_IsleSearchGrid/8000", "BM_IsleSearchGrid/500");
    bench::compareRatio("BM_IsleSearchLinear/8000", "BM_IsleSearchLinear/500");
    return true;
}();

}  // namespace
