#include "app/BattleReport.h"



#include "battle/BaseAttack.h"
#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "battle/PoolShipCores.h"
#include "battle/ProgressController.h"
#include "battle/ScoreController.h"
#include "battle/ShipCore.h"
#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
std::string shipName(const bs::GameObject& g) {
    std::string n = g.name();
    const auto p = n.find("(Clone)");
    if (p != std::string::npos) n.erase(p);
    return n;
}
}  // namespace

void BattleReport::onEnable() {
    BaseHealth::OnDie.subscribe(this, &BattleReport::onDie);
    ScoreController::OnViewScore.subscribe(this, &BattleReport::onScore);
    ProgressController::OnCheckProgress.subscribe(this, &BattleReport::onProgress);
    StateGame::OnNewState.subscribe(this, &BattleReport::onState);
}

void BattleReport::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &BattleReport::onDie);
    ScoreController::OnViewScore.unsubscribe(this, &BattleReport::onScore);
    ProgressController::OnCheckProgress.unsubscribe(this, &BattleReport::onProgress);
    StateGame::OnNewState.unsubscribe(this, &BattleReport::onState);
}

void BattleReport::line(const std::string& text) {
    std::fprintf(out, "[%7.2fs] %s\n", bs::Time::timeSinceLevelLoad(), text.c_str());
    std::fflush(out);
}

std::vector<bs::GameObject*> BattleReport::ships() {
    std::vector<bs::GameObject*> out;
    if (bs::Transform* player = FindPlayer::Find()) out.push_back(&player->gameObject());
    if (!spawner_ && bs::Time::frameCount() - spawnerSearchFrame_ >= 60) {
        spawnerSearchFrame_ = bs::Time::frameCount();
        spawner_ = bs::Ref<SpawnBots>(bs::Engine::current().findObjectOfType<SpawnBots>());
    }
    if (spawner_)
        for (const auto& bot : spawner_->SpawnObjects)
            if (bot) out.push_back(bot.get());
    return out;
}

void BattleReport::lateUpdate() {
    bs::Engine& e = bs::Engine::current();
    if (summary_.goal == 0 && bs::Time::frameCount() % 60 == 1)
        if (ProgressController* p = e.findObjectOfType<ProgressController>()) summary_.goal = p->maxDieBot;
    const std::vector<bs::GameObject*> inPlay = ships();
    for (bs::GameObject* shipObject : inPlay) {
        BaseHealth* h = shipObject->getComponent<BaseHealth>();
        if (!h) continue;
        bs::GameObject& ship = *shipObject;
        const std::uint64_t id = ship.serial();
        const bool bot = TypeObject::IsNeedType(ship, TypeObject::Types::Bot);
        if (bot && !knownBots_.count(id)) {
            knownBots_[id] = true;
            ++summary_.botsSpawned;
            const bs::Vec3 p = ship.transform().position();
            line("bot spawned: " + shipName(ship) + " at (" + std::to_string(static_cast<int>(p.x)) + ", " +
                 std::to_string(static_cast<int>(p.z)) + ")");
        }
        auto it = health_.find(id);
        if (it != health_.end() && h->CurrentHealth < it->second) {
            (bot ? summary_.hitsOnBots : summary_.hitsOnPlayer) += 1;
            line("hit: " + shipName(ship) + " -" + std::to_string(it->second - h->CurrentHealth) + " (health " +
                 std::to_string(std::max(h->CurrentHealth, 0)) + "/" + std::to_string(h->MaxHealth) + ")");
        }
        health_[id] = h->CurrentHealth;
    }
    std::map<std::uint64_t, bool> launched;
    if (!PoolShipCores::Instance) return;
    for (const auto& ref : PoolShipCores::Instance->shipCores) {
        ShipCore* ball = ref.get();
        if (!ball) continue;
        const std::uint64_t id = ball->serial();
        auto it = ballFree_.find(id);
        if (!ball->IsFree && (it == ballFree_.end() || it->second)) launched[id] = true;
        ballFree_[id] = ball->IsFree;
    }
    if (launched.empty()) return;
    for (bs::GameObject* shipObject : inPlay) {
        BaseAttack* a = shipObject->getComponent<BaseAttack>();
        if (!a || !a->shipCore || !launched.count(a->shipCore->serial())) continue;
        const bool byPlayer = a->TypeTarget == TypeObject::Types::Bot;
        (byPlayer ? summary_.volleysPlayer : summary_.volleysBots) += 1;
        const char* side = a->BoardShip == BaseAttack::BoardsShip::Right ? "right" : "left";
        line("volley fired: " + shipName(a->gameObject()) + (a->Target ? " at " + shipName(*a->Target) : std::string()) +
             " (" + (byPlayer ? std::string("player") : std::string("bot")) + ")" + (byPlayer ? "" : std::string(", ") + side + " side"));
    }
}

void BattleReport::onDie(bs::GameObject& ship) {
    // The killing hit: the health component leaves the ship with it, so the frame's poll cannot see it.
    auto it = health_.find(ship.serial());
    const bool bot = TypeObject::IsNeedType(ship, TypeObject::Types::Bot);
    if (it != health_.end() && it->second > 0) {
        (bot ? summary_.hitsOnBots : summary_.hitsOnPlayer) += 1;
        line("hit: " + shipName(ship) + " -" + std::to_string(it->second) + " (sunk)");
        it->second = 0;
    }
    if (TypeObject::IsNeedType(ship, TypeObject::Types::Bot)) {
        ++summary_.botsSunk;
        line("bot sunk: " + shipName(ship));
    } else {
        line("player's ship sunk: " + shipName(ship));
    }
}

void BattleReport::onScore(int value) {
    summary_.score = value;
    line("score: " + std::to_string(value));
}

void BattleReport::onProgress(int current, int max) {
    summary_.progress = current;
    summary_.goal = max;
    line("progress: " + std::to_string(current) + "/" + std::to_string(max));
}

void BattleReport::onState(StateGame::Stats s) {
    if (s == StateGame::Stats::Win || s == StateGame::Stats::Lose) {
        if (finished()) return;
        summary_.outcome = s;
        summary_.endTime = bs::Time::timeSinceLevelLoad();
        line(s == StateGame::Stats::Win ? "WIN" : "LOSE");
    } else {
        line(std::string("match state: ") + toString(s));
    }
}

void BattleReport::printSummary() {
    const Summary& s = summary_;
    const char* outcome = s.outcome == StateGame::Stats::Win ? "win" : s.outcome == StateGame::Stats::Lose ? "lose" : "time out";
    std::fprintf(out,
                 "summary: %s after %.1f s; bots spawned %d, sunk %d (goal %d); volleys: player %d, bots %d; "
                 "hits: on bots %d, on the player %d; score %d\n",
                 outcome, s.endTime >= 0 ? s.endTime : bs::Time::timeSinceLevelLoad(), s.botsSpawned, s.botsSunk,
                 s.goal, s.volleysPlayer, s.volleysBots, s.hitsOnBots, s.hitsOnPlayer, s.score);
    std::fflush(out);
}
