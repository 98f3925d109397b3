#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "BenchRatio.h"
#include "battle/BotAttack.h"
#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/PoolShipCores.h"
#include "battle/ShipCore.h"
#include "battle/SpawnBots.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/AssetDatabase.h"

namespace {

using Types = TypeObject::Types;

constexpr std::uint64_t kSeed = 11;
constexpr std::size_t kIsles = 500;
constexpr std::size_t kBots = 10;
constexpr std::size_t kIslesAtArrival = 90;

std::size_t ballsInFlight() { return bench::VolleyKeeper::inFlight(); }

// The Game scene with 500 islands laid by its own spawners, ten bots in a ring around the player's
// ship and `balls` cannon-balls kept in the air at it. Ships do not sink; the bots' own volleys are
// stretched out so the keeper alone decides how many balls fly.
class CannonWorld {
public:
    explicit CannonWorld(std::size_t balls) : world_(kSeed) { error_ = build(balls); }

    void step() { world_.step(); }
    const std::string& error() const { return error_; }
    bool stillFighting() const { return StateGame::CurrentState == StateGame::Stats::Game; }
    std::size_t isleCount() const { return spawnIsles_ ? spawnIsles_->SpawnObjects.size() : 0; }
    std::size_t poolSize() const { return PoolShipCores::Instance ? PoolShipCores::Instance->shipCores.size() : 0; }

private:
    std::string build(std::size_t balls) {
        bs::AssetDatabase& db = bs::AssetDatabase::instance();
        if (auto p = db.get<ParametrsPlayer>("ParametrsPlayer")) p->StartHealth = 100000000;
        if (auto b = db.get<ParametrsBot>("ParametrsBot")) b->StartHealth = 100000000;
        if (auto a = db.get<ParametrsAttack>("ParametrsAttackBot")) a->DelayBetweenAttack = 1e6f;
        if (!world_.loadScene("Game")) return "the Game scene did not load";
        bs::Engine& e = world_.engine();
        spawnIsles_ = e.findObjectOfType<SpawnIsles>();
        SpawnBots* spawnBots = e.findObjectOfType<SpawnBots>();
        if (!spawnIsles_ || !spawnBots) return "the Game scene has no island or bot spawner";
        spawnBots->maxNumber = 0;
        for (int i = 0; i < 600 && !(FindPlayer::Find() && isleCount() >= kIslesAtArrival); ++i) world_.step();
        bs::Transform* player = FindPlayer::Find();
        if (!player || isleCount() < kIslesAtArrival) return "the player's ship did not lay its first blocks";

        TriggerSpawnIsle* origin = nullptr;
        for (TriggerSpawnIsle* block : e.findObjectsOfType<TriggerSpawnIsle>())
            if (bs::math::magnitude(block->transform().position()) < 1.f) origin = block;
        if (!origin) return "no world block at the origin";
        const float side = origin->transform().localScale().x;
        for (const bs::Vec3& centre : bench::blockCentres(2, (kIsles + 9) / 10 + 8, side)) {
            if (isleCount() >= kIsles) break;
            origin->SpawnTrigger(centre);
        }
        if (isleCount() != kIsles) return "laid " + std::to_string(isleCount()) + " islands";

        bench::VolleyKeeper& keeper = e.createGameObject("BallKeeper").addComponent<bench::VolleyKeeper>();
        keeper.roundsPerStep = 40;
        const bs::Vec3 at = player->position();
        for (std::size_t i = 0; i < kBots; ++i) {
            const float a = static_cast<float>(i) * 2.f * bs::math::kPi / static_cast<float>(kBots);
            bs::Vec3 p;
            for (float r = 42.f;; r += 3.f) {
                p = at + bs::Vec3(r * std::sin(a), 0.f, r * std::cos(a));
                if (SpawnBots::CheckCanSpawn(p) || r > 90.f) break;
            }
            bs::GameObject* bot = spawnBots->Spawn(p, "Bot", false);
            if (!bot) return "no bot spawned";
            keeper.guns.emplace_back(bot->getComponent<BotAttack>());
        }
        spawnBots->maxNumber = static_cast<int>(kBots);
        keeper.count = balls;
        keeper.target = &player->gameObject();
        // The pool grows to its size and the volleys settle into their rhythm.
        for (int i = 0; i < 240; ++i) world_.step();
        if (ballsInFlight() + balls / 10 < balls) return "only " + std::to_string(ballsInFlight()) + " balls in the air";
        return world_.firstError();
    }

    bench::BattleWorld world_;
    SpawnIsles* spawnIsles_ = nullptr;
    std::string error_;
};

// Kept out of line so an instruction count can be taken of the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*measuredFrame*').
[[gnu::noinline]] void measuredFrame(CannonWorld& w) {
    w.step();
}

// One frame (1/60 s) of the battle above; `balls` is the mean number in the air while it was measured
// and `pool` the number of balls the pool holds.
void cannonBallFrame(benchmark::State& state, std::size_t balls) {
    CannonWorld w(balls);
    if (!w.error().empty()) {
        state.SkipWithError(w.error().c_str());
        return;
    }
    double flying = 0;
    const double gameStart = bs::Time::timeAsDouble();
    for (auto _ : state) {
        measuredFrame(w);
        flying += static_cast<double>(ballsInFlight());
    }
    if (!w.stillFighting()) state.SkipWithError("the match ended during the measurement");
    state.counters["isles"] = static_cast<double>(w.isleCount());
    state.counters["balls"] = flying / static_cast<double>(state.iterations());
    state.counters["pool"] = static_cast<double>(w.poolSize());
    state.counters["game_ms"] = 1e3 * (bs::Time::timeAsDouble() - gameStart) / static_cast<double>(state.iterations());
}

// An engine with physics alone and `isles` static colliders on a line, as a long-sailed world holds them.
class IsleField {
public:
    explicit IsleField(std::size_t isles) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "broadside-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        bs::Log::setEchoToStderr(false);
        bs::Engine::Config cfg;
        cfg.dataDir = dir_;
        cfg.logToFile = false;
        engine_ = std::make_unique<bs::Engine>(cfg);
        bs::Physics::install(*engine_);
        for (std::size_t i = 0; i < isles; ++i) {
            bs::GameObject& go = engine_->createGameObject("Isle");
            go.transform().setPosition({3.f * static_cast<float>(i), 0.f, 0.f});
            // Sized before it joins the world, as the content loader does.
            go.setActive(false);
            go.addComponent<bs::SphereCollider>().setRadius(1.f);
            go.setActive(true);
            isles_.push_back(&go);
        }
        engine_->step(0.02f);
    }
    ~IsleField() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    IsleField(const IsleField&) = delete;
    IsleField& operator=(const IsleField&) = delete;

    // The oldest `count` islands go, oldest first, and the frame ends.
    void destroyOldest(std::size_t count) {
        for (std::size_t i = 0; i < count && i < isles_.size(); ++i) engine_->destroy(*isles_[i]);
        engine_->step(0.02f);
    }

private:
    std::string dir_;
    std::unique_ptr<bs::Engine> engine_;
    std::vector<bs::GameObject*> isles_;
};

// The same 1,000 islands torn down out of a world of `isles`: the time per iteration is the same for
// every size when taking a static collider out of the world does not depend on how many there are.
void staticTeardown(benchmark::State& state, std::size_t isles) {
    constexpr std::size_t kRemoved = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<IsleField>(isles);
        state.ResumeTiming();
        field->destroyOldest(kRemoved);
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}

const bool kRegistered = [] {
    for (std::size_t isles : {std::size_t{1000}, std::size_t{8000}})
        benchmark::RegisterBenchmark(("BM_StaticTeardown/" + std::to_string(isles)).c_str(), staticTeardown, isles)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    bench::compareRatio("BM_StaticTeardown/8000", "BM_StaticTeardown/1000");
    for (std::size_t balls : {std::size_t{0}, std::size_t{40}, std::size_t{400}})
        benchmark::RegisterBenchmark(("BM_CannonBallFrame/" + std::to_string(balls)).c_str(), cannonBallFrame,
                                     balls)
            ->Unit(benchmark::kMicrosecond);
    bench::compareRatio("BM_CannonBallFrame/400", "BM_CannonBallFrame/40");
    return true;
}();

}  // namespace
