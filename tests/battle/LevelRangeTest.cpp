/*
 * Checks that saved levels are brought into the range 0 to 9999 and that level arithmetic stops at
 * the limits of int. The first test writes raw values through PrefsHelper, reads them back through
 * LevelRange and counts the warnings; the others call the calculations directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "WorldTestSupport.h"
#include "battle/LevelRange.h"
#include "battle/ParametrsProgress.h"
#include "services/PrefsHelper.h"

namespace {

class LevelRangeTest : public ::testing::Test {
protected:
    // The world is a member, so it already exists when the constructor body resets the battle
    // state.
    LevelRangeTest() { worldtest::resetBattle(); }
    bs::test::TestWorld world;
};

// Only lines that mention LevelRange count, so unrelated log output cannot upset the totals.
int warnings(const bs::test::LogCapture& log) {
    int n = 0;
    for (const std::string& line : log.lines())
        if (line.find("LevelRange") != std::string::npos) ++n;
    return n;
}

// A save edited by hand: the nearest sound level, stored back, and said once.
TEST_F(LevelRangeTest, StoredLevelsOutsideTheRangeReadAsTheNearestEndOnce) {
    struct Case {
        const char* key;
        bool upgrade;
        int stored;
        int read;
    } cases[] = {
        {"CurrentLevel", false, 0, 0},          {"CurrentLevel", false, 9999, 9999},
        {"CurrentLevel", false, 10000, 9999},   {"CurrentLevel", false, INT_MAX, 9999},
        {"PassedLevel", false, INT_MIN, 0},     {"PassedLevel", false, -1, 0},
        {"LevelPlayer", true, -10, 0},          {"LevelPlayer", true, 1073741823, 9999},
        {"LevelPlayer", true, 42, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
        PrefsHelper::SetInt(c.key, c.stored);
        // Each case gets its own capture, so its count starts at zero.
        bs::test::LogCapture log;
        auto read = [&] { return c.upgrade ? LevelRange::ReadUpgradeLevel(c.key) : LevelRange::ReadLevel(c.key); };
        // The first read repairs the stored value and the second finds it valid. For 10000 both
        // return 9999 with one warning in all; 42 gives none.
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(warnings(log), c.stored == c.read ? 0 : 1);
        EXPECT_EQ(PrefsHelper::GetInt(c.key, -1), c.read);
    }
}

TEST_F(LevelRangeTest, SaturationKeepsTheNearestInt) {
    EXPECT_EQ(LevelRange::Saturate(1LL << 40), INT_MAX);
    EXPECT_EQ(LevelRange::Saturate(-(1LL << 40)), INT_MIN);
    EXPECT_EQ(LevelRange::Saturate(-7LL), -7);
    EXPECT_EQ(LevelRange::Saturate(1e300), INT_MAX);
    EXPECT_EQ(LevelRange::Saturate(-1e300), INT_MIN);
    // Fractions are cut towards zero, not rounded down: -2.9 gives -2.
    EXPECT_EQ(LevelRange::Saturate(-2.9), -2);
    EXPECT_EQ(LevelRange::Saturate(2147483646.5), 2147483646);
    EXPECT_EQ(LevelRange::Saturate(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(LevelRangeTest, TheGoalOfAnyTuningSaturatesInsteadOfWrapping) {
    ParametrsProgress p;
    EXPECT_EQ(p.NumberShipsForLevel(LevelRange::MaxLevel), 3 + 2 * 9999);
    p.ChangeNumberShip = INT_MAX;
    // The goal is 3 plus the step times the level, so level 2 would need about twice INT_MAX.
    EXPECT_EQ(p.NumberShipsForLevel(2), INT_MAX);
    p.ChangeNumberShip = INT_MIN;
    EXPECT_EQ(p.NumberShipsForLevel(2), INT_MIN);
}

}  // namespace
