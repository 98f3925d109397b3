#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "battle/BotAttack.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/PoolShipCores.h"
#include "battle/ShipCore.h"
#include "battle/StateGame.h"
#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetup.h"

namespace bench {

// Keeps the bots firing: at every physics step, bots in turn fire volleys at the player's ship until
// `count` cannon-balls are in flight, trying each gun at most `roundsPerStep` times. Volleys go through
// the bots' own guns and the scene's pools, so each ball that lands or hits is launched again at once.
class VolleyKeeper : public bs::Component {
public:
    std::vector<bs::Ref<BotAttack>> guns;
    bs::Ref<bs::GameObject> target;
    std::size_t count = 0;
    std::size_t roundsPerStep = 4;

    static std::size_t inFlight() {
        std::size_t n = 0;
        if (PoolShipCores::Instance)
            for (const auto& ball : PoolShipCores::Instance->shipCores)
                if (ball && !ball->IsFree) ++n;
        return n;
    }

    void fixedUpdate() override {
        if (!target || guns.empty()) return;
        for (std::size_t tries = 0; inFlight() < count && tries < roundsPerStep * guns.size(); ++tries)
            if (BotAttack* gun = guns[next_++ % guns.size()].get()) gun->Attack(*target, TypeObject::Types::Player);
    }

private:
    std::size_t next_ = 0;
};

// The game's engine as the player starts it (every module, every game type, the repository's content)
// over a temporary data dir, with the battle's process-wide state reset. Error lines are kept so a
// benchmark can refuse to report a world that did not build.
class BattleWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit BattleWorld(std::uint64_t seed) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "broadside-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        bs::Log::setEchoToStderr(false);
        bs::Log::messageReceived().subscribe(this, &BattleWorld::onLog);
        bs::registerGameTypes();
        FindPlayer::player.reset();
        FindCamera::camera.reset();
        StateGame::OnStartLevel();
        bs::Input::clearAxisOverrides();
        bs::Engine::Config cfg;
        cfg.dataDir = dir_;
        cfg.contentDir = BROADSIDE_CONTENT_DIR;
        cfg.seed = seed;
        cfg.logToFile = false;
        engine_ = bs::EngineSetup::start(cfg);
        bs::Time::setTimeScale(1.f);
    }

    ~BattleWorld() {
        bs::EngineSetup::stop(engine_);
        bs::Input::clearAxisOverrides();
        FindPlayer::player.reset();
        FindCamera::camera.reset();
        StateGame::OnStartLevel();
        bs::Log::messageReceived().unsubscribe(this, &BattleWorld::onLog);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    BattleWorld(const BattleWorld&) = delete;
    BattleWorld& operator=(const BattleWorld&) = delete;

    bs::Engine& engine() { return *engine_; }
    bool loadScene(const std::string& name) { return bs::SceneManager::loadSceneNow(name); }
    void step() { engine_->step(kFrame); }

    // The first error or exception line since the world started, empty when there was none.
    const std::string& firstError() const { return firstError_; }

private:
    void onLog(const std::string& message, const std::string&, bs::LogType type) {
        if (firstError_.empty() && (type == bs::LogType::Error || type == bs::LogType::Exception))
            firstError_ = message;
    }

    std::string dir_;
    std::unique_ptr<bs::Engine> engine_;
    std::string firstError_;
};

// Centres of world blocks of the given side, ring by ring around the origin block from `firstRing` on
// (ring 1 is the eight neighbours of the origin), each ring in a fixed order.
inline std::vector<bs::Vec3> blockCentres(int firstRing, std::size_t count, float side) {
    std::vector<bs::Vec3> out;
    for (int ring = firstRing; out.size() < count; ++ring) {
        for (int i = -ring; i <= ring && out.size() < count; ++i)
            for (int j = -ring; j <= ring && out.size() < count; ++j)
                if (std::abs(i) == ring || std::abs(j) == ring)
                    out.emplace_back(side * static_cast<float>(i), 0.f, side * static_cast<float>(j));
    }
    return out;
}

}  // namespace bench
