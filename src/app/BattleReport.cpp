/*
 * Turns the battle's static events into log lines and running totals. onEnable and onDisable hook
 * and unhook the handlers, which update the totals in summary_ and the per-ship entries in
 * records_ and print through line. Spawning is found by polling instead: lateUpdate compares the
 * ships from inPlay with the serials already seen. printSummary can be called before the match is
 * decided and then reports a time out.
 */
#include "app/BattleReport.h"

#include "battle/BaseAttack.h"
#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "battle/ProgressController.h"
#include "battle/ScoreController.h"
#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
// Cuts the name at the first "(Clone)", so "Brig(Clone)" prints as "Brig"; anything after the mark
// goes too.
std::string shipName(const bs::GameObject& g) {
    std::string n = g.name();
    const auto p = n.find("(Clone)");
    if (p != std::string::npos) n.erase(p);
    return n;
}
}  // namespace

void BattleReport::onEnable() {
    BaseAttack::OnVolley.subscribe(this, &BattleReport::onVolley);
    BaseHealth::OnDamage.subscribe(this, &BattleReport::onDamage);
    BaseHealth::OnDie.subscribe(this, &BattleReport::onDie);
    ScoreController::OnViewScore.subscribe(this, &BattleReport::onScore);
    ProgressController::OnCheckProgress.subscribe(this, &BattleReport::onProgress);
    StateGame::OnNewState.subscribe(this, &BattleReport::onState);
}

// Must mirror onEnable pair for pair: the events are static and could otherwise go on calling this
// object after it is gone.
void BattleReport::onDisable() {
    BaseAttack::OnVolley.unsubscribe(this, &BattleReport::onVolley);
    BaseHealth::OnDamage.unsubscribe(this, &BattleReport::onDamage);
    BaseHealth::OnDie.unsubscribe(this, &BattleReport::onDie);
    ScoreController::OnViewScore.unsubscribe(this, &BattleReport::onScore);
    ProgressController::OnCheckProgress.unsubscribe(this, &BattleReport::onProgress);
    StateGame::OnNewState.unsubscribe(this, &BattleReport::onState);
}

void BattleReport::line(const std::string& text) {
    std::fprintf(out, "[%7.2fs] %s\n", bs::Time::timeSinceLevelLoad(), text.c_str());
    // Flushed per line, so that the log holds everything up to the last event even if the process
    // is killed.
    std::fflush(out);
}

std::vector<bs::GameObject*> BattleReport::inPlay() {
    std::vector<bs::GameObject*> ships;
    if (bs::Transform* player = FindPlayer::Find()) ships.push_back(&player->gameObject());
    // While there is no spawner, the world is searched at most once in 60 frames; the start value
    // of -1000 lets the first call search at once, as 0 + 1000 >= 60.
    if (!spawner_ && bs::Time::frameCount() - spawnerSearchFrame_ >= 60) {
        spawnerSearchFrame_ = bs::Time::frameCount();
        spawner_ = bs::Ref<SpawnBots>(bs::Engine::current().findObjectOfType<SpawnBots>());
    }
    if (spawner_)
        for (const auto& bot : spawner_->SpawnObjects)
            if (bot) ships.push_back(bot.get());
    return ships;
}

void BattleReport::lateUpdate() {
    bs::Engine& e = bs::Engine::current();
    // Gets the goal without waiting for a progress event, so the summary can show it even if no
    // bot is sunk. The search runs on frames 1, 61, 121 and so on until a goal other than 0 is
    // found.
    if (summary_.goal == 0 && bs::Time::frameCount() % 60 == 1)
        if (ProgressController* p = e.findObjectOfType<ProgressController>()) summary_.goal = p->maxDieBot;
    for (bs::GameObject* ship : inPlay()) {
        const std::uint64_t id = ship->serial();
        // The type test drops the player's ship. Bots are remembered by serial, so each is
        // announced once however many frames it stays in play.
        if (!TypeObject::IsNeedType(*ship, TypeObject::Types::Bot) || knownBots_.count(id)) continue;
        knownBots_[id] = true;
        ++summary_.botsSpawned;
        const bs::Vec3 p = ship->transform().position();
        line("bot spawned: " + shipName(*ship) + " at (" + std::to_string(static_cast<int>(p.x)) + ", " +
             std::to_string(static_cast<int>(p.z)) + ")");
    }
}

void BattleReport::onVolley(BaseAttack& a) {
    ++records_[a.gameObject().serial()].volleys;
    // The firing side is told from what the attack aims at: one that targets bots is the player's.
    const bool byPlayer = a.TypeTarget == TypeObject::Types::Bot;
    (byPlayer ? summary_.volleysPlayer : summary_.volleysBots) += 1;
    const char* side = a.BoardShip == BaseAttack::BoardsShip::Right ? "right" : "left";
    // A bot's line ends like "(bot), left side", the player's with "(player)"; "at" and a name
    // appear only if there is a target.
    line("volley fired: " + shipName(a.gameObject()) + (a.Target ? " at " + shipName(*a.Target) : std::string()) +
         " (" + (byPlayer ? std::string("player") : std::string("bot")) + ")" +
         (byPlayer ? "" : std::string(", ") + side + " side"));
}

void BattleReport::onDamage(bs::GameObject& ship, int damage) {
    ShipRecord& r = records_[ship.serial()];
    ++r.hits;
    r.damage += damage;
    (TypeObject::IsNeedType(ship, TypeObject::Types::Bot) ? summary_.hitsOnBots : summary_.hitsOnPlayer) += 1;
    const BaseHealth* h = ship.getComponent<BaseHealth>();
    // Uses the health as it stands when the event arrives: 30 of 100 gives " (health 30/100)", 0
    // or less gives " (sunk)", and a ship without BaseHealth gets no ending.
    const std::string left = !h                   ? std::string()
                             : h->CurrentHealth <= 0 ? std::string(" (sunk)")
                                                     : " (health " + std::to_string(h->CurrentHealth) + "/" +
                                                           std::to_string(h->MaxHealth) + ")";
    line("hit: " + shipName(ship) + " -" + std::to_string(damage) + left);
}

void BattleReport::onDie(bs::GameObject& ship) {
    records_[ship.serial()].sunk = true;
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
    // Taken from the controller, not from botsSunk; printSummary relies on the difference between
    // the two.
    summary_.progress = current;
    summary_.goal = max;
    line("progress: " + std::to_string(current) + "/" + std::to_string(max));
}

void BattleReport::onState(StateGame::Stats s) {
    if (s == StateGame::Stats::Win || s == StateGame::Stats::Lose) {
        // The first Win or Lose is final: a later one changes neither outcome nor endTime and
        // prints nothing.
        if (finished()) return;
        summary_.outcome = s;
        summary_.endTime = bs::Time::timeSinceLevelLoad();
        line(s == StateGame::Stats::Win ? "WIN" : "LOSE");
    } else {
        // Other states are printed but not stored, so outcome keeps its start value until the
        // match is decided.
        line(std::string("match state: ") + toString(s));
    }
}

void BattleReport::printSummary() {
    const Summary& s = summary_;
    const char* outcome = s.outcome == StateGame::Stats::Win ? "win" : s.outcome == StateGame::Stats::Lose ? "lose" : "time out";
    // Only the bots sunk while the match ran count towards the goal; those sunk after its end by balls
    // already in the air are told apart, so a lost battle never reads as a reached goal.
    const int late = s.botsSunk > s.progress ? s.botsSunk - s.progress : 0;
    // With 7 bots sunk, progress at 5 and a goal of 10, late is 2 and the summary reads "sunk 5
    // (goal 10) + 2 after the end".
    const std::string after = late > 0 ? " + " + std::to_string(late) + " after the end" : std::string();
    // endTime is -1 until the match is decided; the present time is printed in that case.
    std::fprintf(out,
                 "summary: %s after %.1f s; bots spawned %d, sunk %d (goal %d)%s; volleys: player %d, bots %d; "
                 "hits: on bots %d, on the player %d; score %d\n",
                 outcome, s.endTime >= 0 ? s.endTime : bs::Time::timeSinceLevelLoad(), s.botsSpawned, s.progress,
                 s.goal, after.c_str(), s.volleysPlayer, s.volleysBots, s.hitsOnBots, s.hitsOnPlayer, s.score);
    std::fflush(out);
}
