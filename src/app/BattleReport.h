#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "battle/SpawnBots.h"
#include "battle/StateGame.h"
#include "platform/core/Component.h"

class BaseAttack;

// Watches a battle the way a spectator would and prints one line per happening: bots spawned, volleys
// fired, hits, ships sunk, score, progress, the end of the match; and a summary. Volleys and hits come
// from the ships' own events, so each is credited to the ship that fired or took it, once per ball.
class BattleReport : public bs::Component {
public:
    struct Summary {
        int botsSpawned = 0;
        int botsSunk = 0;  // every bot sunk, also after the match ended
        int volleysPlayer = 0;
        int volleysBots = 0;
        int hitsOnBots = 0;
        int hitsOnPlayer = 0;
        int score = 0;
        int progress = 0;  // bots sunk while the match ran: what counts towards the goal
        int goal = 0;
        StateGame::Stats outcome = StateGame::Stats::Game;
        float endTime = -1;
    };
    // What the report saw of one ship, by the ship's serial.
    struct ShipRecord {
        int volleys = 0;
        int hits = 0;
        int damage = 0;
        bool sunk = false;
    };

    std::FILE* out = stdout;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    const Summary& summary() const { return summary_; }
    const std::map<std::uint64_t, ShipRecord>& records() const { return records_; }
    bool finished() const { return summary_.outcome == StateGame::Stats::Win || summary_.outcome == StateGame::Stats::Lose; }
    void printSummary();

private:
    // The ships in play: the player's and the spawner's bots (no scan of the whole world every frame).
    std::vector<bs::GameObject*> inPlay();
    void onVolley(BaseAttack& attack);
    void onDamage(bs::GameObject& ship, int damage);
    void onDie(bs::GameObject& ship);
    void onScore(int value);
    void onProgress(int current, int max);
    void onState(StateGame::Stats s);
    void line(const std::string& text);

    Summary summary_;
    std::map<std::uint64_t, ShipRecord> records_;
    std::map<std::uint64_t, bool> knownBots_;
    bs::Ref<SpawnBots> spawner_;
    int spawnerSearchFrame_ = -1000;
};
