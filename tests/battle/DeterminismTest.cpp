#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "app/Autopilot.h"
#include "app/BattleReport.h"
#include "battle/BaseHealth.h"
#include "battle/ProgressController.h"
#include "battle/ScoreController.h"
#include "battle/TypeObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "services/PrefsHelper.h"

namespace {

// Level 0 with the autopilot, long enough for bots to come, volleys to fly both ways, a bot to sink and
// the score to move (the first bot of this seed sinks after about 34 s).
constexpr std::uint64_t kSeed = 5;
constexpr int kFrames = 3000;

// The hash of the world after those frames. Update it only for an intended change of behaviour, with
// the value the failing test prints.
constexpr std::uint64_t kExpectedHash = 0x864cfe7f1bed3514ULL;

class Fnv1a {
public:
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
    }
    void add(const std::string& s) {
        add(s.size());
        for (char c : s) byte(static_cast<unsigned char>(c));
    }
    std::uint64_t value() const { return h_; }

private:
    void byte(unsigned char b) { h_ = (h_ ^ b) * 1099511628211ULL; }
    std::uint64_t h_ = 14695981039346656037ULL;
};

// Rounded to a thousandth, so the hash does not hang on the last bits of a float.
std::int64_t rounded(float v) {
    if (!std::isfinite(v)) return std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1);
    return std::llround(static_cast<double>(v) * 1000.0);
}

struct Snapshot {
    std::uint64_t hash = 0;
    // One line per item hashed, to name the first difference between two runs.
    std::vector<std::string> lines;
    BattleReport::Summary summary;
};

Snapshot snapshot(bs::Engine& engine, const BattleReport& report) {
    Snapshot s;
    Fnv1a h;
    auto line = [&](const std::string& text) {
        h.add(text);
        s.lines.push_back(text);
    };
    // The battle's own objects: ships, islands, balls, triggers and the camera, not the interface laid
    // over it, so a new panel or badge changes nothing here while a ship one step off does.
    for (const auto& go : engine.allObjects()) {
        if (!go->alive() || go->isTemplate()) continue;
        if (!go->getComponent<TypeObject>() && !go->getComponent<bs::Collider>() && !go->getComponent<bs::Rigidbody>())
            continue;
        const bs::Vec3 p = go->transform().position();
        const bs::Quat q = go->transform().rotation();
        std::ostringstream o;
        o << go->name() << (go->activeInHierarchy() ? " on" : " off") << " p " << rounded(p.x) << ' '
          << rounded(p.y) << ' ' << rounded(p.z) << " q " << rounded(q.w) << ' ' << rounded(q.x) << ' '
          << rounded(q.y) << ' ' << rounded(q.z);
        line(o.str());
    }
    for (BaseHealth* health : engine.findObjectsOfType<BaseHealth>(true))
        line("health " + health->gameObject().name() + " " + std::to_string(health->CurrentHealth));
    if (ScoreController* score = engine.findObjectOfType<ScoreController>())
        line("score " + std::to_string(score->currentScore));
    if (ProgressController* progress = engine.findObjectOfType<ProgressController>())
        line("sunk " + std::to_string(progress->currentDieBot) + "/" + std::to_string(progress->maxDieBot));
    line("state " + std::string(toString(StateGame::CurrentState)));
    const bs::Random::State r = bs::Random::state();
    line("random " + std::to_string(r.s[0]) + " " + std::to_string(r.s[1]) + " " + std::to_string(r.s[2]) +
         " " + std::to_string(r.s[3]));
    s.hash = h.value();
    s.summary = report.summary();
    return s;
}

// A fresh engine every time: the same seed, a new data dir, the battle's process-wide state reset.
Snapshot playSeededBattle() {
    worldtest::resetBattle();
    bs::test::TestWorld::Options options;
    options.seed = kSeed;
    bs::test::TestWorld world(options);
    PrefsHelper::SetInt("CurrentLevel", 0);
    PrefsHelper::SetInt("PassedLevel", 0);
    EXPECT_TRUE(world.loadScene("Game"));
    bs::GameObject& pilot = world.create("Autopilot");
    world.engine().dontDestroyOnLoad(pilot);
    pilot.addComponent<Autopilot>();
    BattleReport& report = pilot.addComponent<BattleReport>();
    std::FILE* sink = std::tmpfile();
    if (sink) report.out = sink;
    world.runFrames(kFrames);
    Snapshot s = snapshot(world.engine(), report);
    report.out = stdout;
    if (sink) std::fclose(sink);
    return s;
}

std::string firstDifference(const Snapshot& a, const Snapshot& b) {
    for (std::size_t i = 0; i < a.lines.size() && i < b.lines.size(); ++i)
        if (a.lines[i] != b.lines[i])
            return "item " + std::to_string(i) + ": \"" + a.lines[i] + "\" vs \"" + b.lines[i] + "\"";
    return "item counts " + std::to_string(a.lines.size()) + " vs " + std::to_string(b.lines.size());
}

std::string hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llxULL", static_cast<unsigned long long>(v));
    return text;
}

TEST(Determinism, ASeededBattleEndsInTheSameWorldEveryRun) {
    const Snapshot first = playSeededBattle();
    // The hash has to cover a battle, not an empty sea.
    EXPECT_GE(first.summary.botsSpawned, 2);
    EXPECT_GE(first.summary.botsSunk, 1);
    EXPECT_GT(first.summary.volleysPlayer, 0);
    EXPECT_GT(first.summary.volleysBots, 0);
    EXPECT_GT(first.summary.hitsOnPlayer, 0);
    EXPECT_GT(first.summary.score, 0);

    const Snapshot second = playSeededBattle();
    EXPECT_EQ(first.hash, second.hash)
        << "two runs of the same seed in one process differ (" << firstDifference(first, second)
        << "): something depends on addresses, the clock or state left over from the run before";

    EXPECT_EQ(first.hash, kExpectedHash)
        << "the world after " << kFrames
        << " frames of the seeded battle is not the recorded one. If the change "
        << "of behaviour is intended, set kExpectedHash in tests/battle/DeterminismTest.cpp to "
        << hex(first.hash);
}

}  // namespace
