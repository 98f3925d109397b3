#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "BenchRatio.h"
#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "battle/BotAttack.h"
#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/PoolShipCores.h"
#include "battle/ShipCore.h"
#include "battle/SpawnBots.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/scene/AssetDatabase.h"
#include "services/PrefsHelper.h"

namespace {

using Types = TypeObject::Types;

constexpr std::uint64_t kFrameSeed = 11;
constexpr std::size_t kBots = 10;
constexpr std::size_t kBallsInFlight = 40;
// Islands of the first block and of its eight neighbours, which the player's ship lays on arrival.
constexpr std::size_t kIslesAtArrival = 90;

// A battle in the Game scene: the player's ship lying still in a world of `isles` islands laid by the
// scene's own spawners (blocks added ring by ring through the first block's trigger, as the ship would
// lay them sailing out), ten bots around it and forty cannon-balls in the air. Ships do not sink (the
// match would end); the player's ship fires as it would, the bots' own routines only once (their pause
// between volleys is stretched) and the keeper above does their firing.
class FrameWorld {
public:
    explicit FrameWorld(std::size_t isles) : world_(kFrameSeed) { error_ = build(isles); }

    void step() { world_.step(); }
    std::size_t isleCount() const { return spawnIsles_ ? spawnIsles_->SpawnObjects.size() : 0; }
    std::size_t objectCount() { return world_.engine().allObjects().size(); }
    const std::string& error() const { return error_; }
    bool stillFighting() const { return StateGame::CurrentState == StateGame::Stats::Game; }

private:
    // Empty when the battle stands as described.
    std::string build(std::size_t isles) {
        tune();
        if (!world_.loadScene("Game")) return "the Game scene did not load";
        bs::Engine& e = world_.engine();
        spawnIsles_ = e.findObjectOfType<SpawnIsles>();
        spawnBots_ = e.findObjectOfType<SpawnBots>();
        if (!spawnIsles_ || !spawnBots_) return "the Game scene has no island or bot spawner";
        spawnBots_->maxNumber = 0;
        for (int i = 0; i < 600 && !(FindPlayer::Find() && isleCount() >= kIslesAtArrival); ++i)
            world_.step();
        bs::Transform* player = FindPlayer::Find();
        if (!player || isleCount() < kIslesAtArrival) return "the player's ship did not lay its first blocks";

        TriggerSpawnIsle* origin = nullptr;
        for (TriggerSpawnIsle* block : e.findObjectsOfType<TriggerSpawnIsle>())
            if (bs::math::magnitude(block->transform().position()) < 1.f) origin = block;
        if (!origin) return "no world block at the origin";
        const float side = origin->transform().localScale().x;
        for (const bs::Vec3& centre : bench::blockCentres(2, (isles + 9) / 10 + 8, side)) {
            if (isleCount() >= isles) break;
            origin->SpawnTrigger(centre);
        }
        if (isleCount() != isles) return "laid " + std::to_string(isleCount()) + " islands";

        const bs::Vec3 at = player->position();
        for (std::size_t i = 0; i < kBots; ++i) {
            const float a = static_cast<float>(i) * 2.f * bs::math::kPi / static_cast<float>(kBots);
            bs::Vec3 p;
            for (float r = 42.f;; r += 3.f) {
                p = at + bs::Vec3(r * std::sin(a), 0.f, r * std::cos(a));
                if (SpawnBots::CheckCanSpawn(p) || r > 90.f) break;
            }
            bs::GameObject* bot = spawnBots_->Spawn(p, "Bot", false);
            if (!bot) return "no bot spawned";
            keeper().guns.emplace_back(bot->getComponent<BotAttack>());
        }
        spawnBots_->maxNumber = static_cast<int>(kBots);
        keeper().target = &player->gameObject();
        // Until every health bar is handed out and the volleys are in their rhythm.
        for (int i = 0; i < 240; ++i) world_.step();
        return world_.firstError();
    }

    bench::VolleyKeeper& keeper() {
        if (!keeper_) {
            keeper_ = &world_.engine().createGameObject("VolleyKeeper").addComponent<bench::VolleyKeeper>();
            keeper_->count = kBallsInFlight;
        }
        return *keeper_;
    }

    // The tuning records are shared: what is set here reaches the ships the scene spawns.
    static void tune() {
        bs::AssetDatabase& db = bs::AssetDatabase::instance();
        if (auto p = db.get<ParametrsPlayer>("ParametrsPlayer")) p->StartHealth = 100000000;
        if (auto b = db.get<ParametrsBot>("ParametrsBot")) b->StartHealth = 100000000;
        if (auto a = db.get<ParametrsAttack>("ParametrsAttackBot")) a->DelayBetweenAttack = 1e6f;
    }

    bench::BattleWorld world_;
    SpawnIsles* spawnIsles_ = nullptr;
    SpawnBots* spawnBots_ = nullptr;
    bench::VolleyKeeper* keeper_ = nullptr;
    std::string error_;
};

// One frame (1/60 s) of the battle above: every moment of every component, the physics steps due,
// the routines, the UI and the GUI pass of a headless engine.
void battleFrame(benchmark::State& state, std::size_t isles) {
    FrameWorld w(isles);
    if (!w.error().empty()) {
        state.SkipWithError(w.error().c_str());
        return;
    }
    double balls = 0;
    for (auto _ : state) {
        w.step();
        balls += static_cast<double>(bench::VolleyKeeper::inFlight());
    }
    if (!w.stillFighting()) state.SkipWithError("the match ended during the measurement");
    state.counters["isles"] = static_cast<double>(w.isleCount());
    state.counters["objects"] = static_cast<double>(w.objectCount());
    state.counters["balls"] = balls / static_cast<double>(state.iterations());
}

// Level 0 played by the autopilot as the player's --autoplay does, from the scene load to a moment after
// the end. Time is the frame loop's wall time; x_realtime is game seconds simulated per wall second.
void BM_LevelAutoplay(benchmark::State& state) {
    constexpr std::uint64_t kSeed = 5;
    std::FILE* sink = std::fopen("/dev/null", "w");
    double gameSeconds = 0, wallSeconds = 0, loadSeconds = 0, frames = 0;
    // The same seed plays the same level every time; a spread here means the run is not repeatable.
    int fewestFrames = 0, mostFrames = 0;
    for (auto _ : state) {
        bench::BattleWorld w(kSeed);
        PrefsHelper::SetInt("CurrentLevel", 0);
        PrefsHelper::SetInt("PassedLevel", 0);
        const auto t0 = std::chrono::steady_clock::now();
        if (!w.loadScene("Game")) {
            state.SkipWithError("the Game scene did not load");
            break;
        }
        bs::GameObject& pilot = w.engine().createGameObject("Autopilot");
        w.engine().dontDestroyOnLoad(pilot);
        pilot.addComponent<Autopilot>();
        BattleReport& report = pilot.addComponent<BattleReport>();
        report.out = sink;
        const auto t1 = std::chrono::steady_clock::now();
        const int maxFrames = static_cast<int>(900.f / bench::BattleWorld::kFrame);
        int afterEnd = -1, ran = 0;
        for (; ran < maxFrames; ++ran) {
            w.step();
            if (report.finished() && afterEnd < 0)
                afterEnd = static_cast<int>(1.f / bench::BattleWorld::kFrame);
            if (afterEnd > 0 && --afterEnd == 0) break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        const double loop = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(loop);
        if (report.summary().outcome != StateGame::Stats::Win) {
            state.SkipWithError("the autopilot did not win level 0");
            break;
        }
        gameSeconds += bs::Time::timeAsDouble();
        wallSeconds += loop;
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        frames += ran;
        fewestFrames = fewestFrames == 0 ? ran : std::min(fewestFrames, ran);
        mostFrames = std::max(mostFrames, ran);
    }
    std::fclose(sink);
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds / n;
    state.counters["frames"] = frames / n;
    state.counters["frames_spread"] = mostFrames - fewestFrames;
    state.counters["load_ms"] = 1e3 * loadSeconds / n;
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_LevelAutoplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

const bool kRegistered = [] {
    for (std::size_t isles : {std::size_t{500}, std::size_t{8000}})
        benchmark::RegisterBenchmark(("BM_BattleFrame/" + std::to_string(isles)).c_str(), battleFrame, isles)
            ->Unit(benchmark::kMicrosecond);
    bench::compareRatio("BM_BattleFrame/8000", "BM_BattleFrame/500");
    return true;
}();

}  // namespace
