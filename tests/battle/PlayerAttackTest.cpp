/*
 * Checks how the player's ship picks a bot, aims and fires volleys from the guns on the bot's
 * side. The attack takes the nearest bot in its zone, waits out a short aim pause, looks at the
 * target again and then launches balls from the pool. The fixture freezes the ships, so bearings
 * and distances stay as placed, and volleys() steps the world while noting when balls leave.
 * Several tests change the target or the match state between those stages to see whether the
 * volley is held back.
 */
#include "battle/PlayerAttack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ShipWorld.h"
#include "platform/core/math.h"

namespace shiptest {
namespace {

class PlayerAttackTest : public ShipWorld {
protected:
    // The volleys take their balls from the pools, so these must exist before any ship can fire.
    PlayerAttackTest() { pools(); }

    // The player's ship at the origin, bow along +z, that does not sail by itself.
    bs::GameObject& player() {
        bs::GameObject& p = playerShip({0.f, 0.f, 0.f}, 0.f, Parts{true, false, true, true});
        p.getComponent<bs::Rigidbody>()->setConstraints(bs::kFreezeAll);
        return p;
    }
    // A bot that stays where it is put (its steering only turns it, and drops its collider when it sinks).
    bs::GameObject& bot(const bs::Vec3& at, const std::string& name = "Bot") {
        bs::GameObject& b = botShip(at, 0.f, Parts{true, true, false, true}, name);
        b.getComponent<bs::Rigidbody>()->setConstraints(bs::kFreezeAll);
        return b;
    }
    // The bearing is measured from the bow, which points along +z, and is positive to the right:
    // polar(90, 60) is (60, 0, 0) and polar(-90, 30) is (-30, 0, 0), up to rounding.
    static bs::Vec3 polar(float bearingDeg, float distance) {
        const float r = bearingDeg * bs::math::kDeg2Rad;
        return {std::sin(r) * distance, 0.f, std::cos(r) * distance};
    }
    static PlayerAttack& attackOf(bs::GameObject& p) { return *p.getComponent<PlayerAttack>(); }

    // Runs frame by frame and notes the frames on which a volley left, with its balls.
    std::vector<std::pair<float, std::vector<ShipCore*>>> volleys(float seconds) {
        std::vector<std::pair<float, std::vector<ShipCore*>>> out;
        // Rounding matters because a quotient such as 5 / 0.02 can fall just under 250 in floating
        // point, and a plain cast would then lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            world.runFrames(1);
            // This has to be asked after each single frame, as it reports the balls of the last
            // one. The pointers are kept, not copies, so fields read after the run show the balls
            // as they are then.
            auto launched = launchedLastFrame();
            if (!launched.empty()) out.emplace_back(bs::Time::time(), launched);
        }
        return out;
    }
    static std::vector<bs::Vec3> starts(const std::vector<ShipCore*>& balls) {
        std::vector<bs::Vec3> out;
        for (ShipCore* b : balls) out.push_back(b->startPosition);
        return out;
    }
    // The order of the guns is kept, so comparing with starts() also demands that the balls were
    // launched in gun order.
    static std::vector<bs::Vec3> gunPositions(const std::vector<bs::Ref<bs::GameObject>>& guns) {
        std::vector<bs::Vec3> out;
        for (const auto& g : guns) out.push_back(g->transform().position());
        return out;
    }
};

TEST_F(PlayerAttackTest, DamageGrowsWithTheLevelAndIsTruncated) {
    struct Case {
        int level, percent, damage;
    };
    // Damage follows 10 * (1 + level * percent / 100) with the fraction cut off: level 1 at 15
    // percent gives 11.5 and so 11, and level 3 gives 14.5 and so 14.
    for (Case c : {Case{0, 20, 10}, Case{3, 20, 16}, Case{7, 20, 24}, Case{1, 15, 11}, Case{3, 15, 14}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", percent " << c.percent);
        setLevel(c.level);
        playerRecord->PercentUpgrade = c.percent;
        bs::GameObject& p = player();
        EXPECT_EQ(attackOf(p).Damage, c.damage);
        EXPECT_EQ(attackOf(p).ValueUpgrade(), c.damage - 10);
        engine().destroy(p);
        world.runFrames(1);
    }
}

TEST_F(PlayerAttackTest, AttackZoneIsAbeamAndWithinRangeBoundsIncluded) {
    struct Case {
        const char* name;
        float bearing, distance;
        bool targeted;
    };
    // The zone covers 30 to 150 degrees from the bow on either side and reaches out to 60, with
    // these bounds counted in. The rows just past a bound differ from it by half a degree or 0.01
    // units.
    const Case cases[] = {
        {"dead ahead at 20", 0.f, 20.f, false},
        {"abeam right at 60", 90.f, 60.f, true},
        {"abeam right at 60.01", 90.f, 60.01f, false},
        {"abeam left at 30", -90.f, 30.f, true},
        {"30 degrees off the bow", 30.f, 40.f, true},
        {"29.5 degrees off the bow", 29.5f, 40.f, false},
        {"150 degrees", 150.f, 40.f, true},
        {"150.5 degrees", 150.5f, 40.f, false},
        {"dead astern", 180.f, 20.f, false},
        {"left quarter", -140.f, 50.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bs::GameObject& b = bot(polar(c.bearing, c.distance));
        bs::GameObject& p = player();
        world.runFrames(1);
        EXPECT_EQ(attackOf(p).Target.get() == &b, c.targeted);
        EXPECT_EQ(attackOf(p).IsAttackZone(b.transform().position()), c.targeted);
        // The angle has no sign, so a bot at -140 reads 140 and both sides share one test of the
        // range.
        EXPECT_NEAR(attackOf(p).AngleToBot(b.transform().position()), std::fabs(c.bearing), 0.01f);
        engine().destroy(p);
        engine().destroy(b);
        world.runFrames(1);
    }
}

TEST_F(PlayerAttackTest, NearestCandidateWinsAndTiesGoToTheFirstFound) {
    // The tie is between First and Second, both at 25. Ahead, Isle and Friend are nearer at 10 but
    // must not win: the first is outside the side arcs and the other two are not bots.
    bs::GameObject& far = bot({40.f, 0.f, 0.f}, "Far");
    bs::GameObject& first = bot({-25.f, 0.f, 0.f}, "First");
    bs::GameObject& second = bot({25.f, 0.f, 0.f}, "Second");
    bs::GameObject& ahead = bot({0.f, 0.f, 10.f}, "Ahead");
    tagged("Isle", Types::Isle, {10.f, 0.f, 0.f});
    tagged("Friend", Types::Player, {-10.f, 0.f, 0.f});
    bs::GameObject& p = player();
    EXPECT_EQ(attackOf(p).Target.get(), &first);
    std::vector<bs::GameObject*> candidates;
    for (const auto& e : attackOf(p).nearbyEnemies) candidates.push_back(e.get());
    EXPECT_EQ(candidates, (std::vector<bs::GameObject*>{&far, &first, &second}));
    (void)ahead;
}

TEST_F(PlayerAttackTest, ATargetKeptInTheZoneIsFiredAtEveryDelayPlusTheAimPause) {
    // Health is raised before the bot is built so that it outlives several volleys; a sunk target
    // would end the series.
    botRecord->StartHealth = 1000;
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    bs::GameObject& p = player();
    const auto v = volleys(5.f);
    ASSERT_GE(v.size(), 4u);
    // Each of the two waits ends on the first frame at or after its time.
    for (std::size_t i = 1; i < v.size(); ++i) {
        // The interval of 1.1 is the delay of 1 second plus the aim pause of 0.1. Two waits can
        // each overrun by up to a frame, hence the allowance of two steps above.
        EXPECT_GE(v[i].first - v[i - 1].first, 1.1f - 1e-3f);
        EXPECT_LE(v[i].first - v[i - 1].first, 1.1f + 2.f * kStep + 1e-3f);
    }
    EXPECT_NEAR(v[0].first, 0.1f, kStep + 1e-3f)
        << "a target found at creation is fired at after the aim pause";
    for (const auto& [t, balls] : v) {
        EXPECT_EQ(starts(balls), gunPositions(attackOf(p).GunsRight)) << "the bot lies off the right side";
        for (ShipCore* ball : balls) {
            EXPECT_EQ(ball->Damage, 10);
            EXPECT_EQ(ball->typeTarget, Types::Bot);
        }
    }
    EXPECT_EQ(attackOf(p).BoardShip, BaseAttack::BoardsShip::Null) << "every volley chooses its side afresh";
    (void)b;
}

TEST_F(PlayerAttackTest, SideFollowsTheTargetBetweenVolleys) {
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    bs::GameObject& p = player();
    auto v = volleys(0.5f);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(starts(v[0].second), gunPositions(attackOf(p).GunsRight));
    b.transform().setPosition({-30.f, 0.f, 5.f});
    // The first volley left at about 0.1, so the next is due at about 1.2. This window runs from
    // 0.5 to 1.7 and holds that one alone. The new place is about 80 degrees off the bow, still
    // inside the zone.
    v = volleys(1.2f);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(starts(v[0].second), gunPositions(attackOf(p).GunsLeft));
}

TEST_F(PlayerAttackTest, TargetLeavingTheZoneDuringTheAimPauseIsDroppedWithoutAVolley) {
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    bs::GameObject& p = player();
    ASSERT_EQ(attackOf(p).Target.get(), &b);
    b.transform().setPosition({0.f, 0.f, 20.f});
    // Seven frames reach past the end of the aim pause, where the target is looked at again. It
    // now lies dead ahead, so it is given up.
    auto v = volleys(0.14f);
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(attackOf(p).Target);
    bs::GameObject& other = bot({-20.f, 0.f, 0.f}, "Other");
    // The returned volleys are ignored; the call just lets the wait before the next search run
    // out, with a frame to spare.
    volleys(playerRecord->DelayCheckTarget + 0.02f);
    EXPECT_EQ(attackOf(p).Target.get(), &other);
}

TEST_F(PlayerAttackTest, TargetSunkDuringTheAimPauseGetsNoVolleyAndTheLoopGoesOn) {
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    bs::GameObject& p = player();
    ASSERT_EQ(attackOf(p).Target.get(), &b);
    BaseHealth::ToDamage(b, 1000);
    // No frame has run since the hit, so the target is cleared by the death itself and not by a
    // later search.
    EXPECT_FALSE(attackOf(p).Target);
    EXPECT_TRUE(volleys(1.f).empty());
    bot({-30.f, 0.f, 0.f}, "Next");
    EXPECT_FALSE(volleys(1.5f).empty());
}

TEST_F(PlayerAttackTest, OtherDeathsKeepTheTarget) {
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    bs::GameObject& other = bot({-200.f, 0.f, 0.f}, "Other");
    bs::GameObject& p = player();
    BaseHealth::ToDamage(other, 1000);
    EXPECT_EQ(attackOf(p).Target.get(), &b);
}

TEST_F(PlayerAttackTest, NoVolleyAfterTheMatchEndsThoughTheLoopsRunOn) {
    for (StateGame::Stats end : {StateGame::Stats::Win, StateGame::Stats::Lose}) {
        SCOPED_TRACE(toString(end));
        // The previous pass left the match won, so the level is started again before new ships are
        // made.
        StateGame::OnStartLevel();
        bs::GameObject& b = bot({30.f, 0.f, 0.f});
        bs::GameObject& p = player();
        StateGame::ChangeState(end);
        EXPECT_TRUE(volleys(3.f).empty());
        EXPECT_EQ(attackOf(p).Target.get(), &b);
        engine().destroy(p);
        engine().destroy(b);
        world.runFrames(1);
    }
}

TEST_F(PlayerAttackTest, PauseHoldsEveryRoutine) {
    bs::GameObject& p = player();
    StateGame::ChangeState(StateGame::Stats::Pause);
    // The bot comes after the player and the pause, because a search at creation would otherwise
    // have taken it already.
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    world.runSeconds(3.f);
    EXPECT_FALSE(attackOf(p).Target) << "the search waits in game time";
    StateGame::ChangeState(StateGame::Stats::Game);
    world.runSeconds(0.12f);
    EXPECT_EQ(attackOf(p).Target.get(), &b);
}

TEST_F(PlayerAttackTest, WithoutPoolsNoVolleyLeavesAndNothingBreaks) {
    engine().destroy(*engine().find("Pools"));
    world.runFrames(1);
    ASSERT_FALSE(PoolShipCores::Instance);
    bs::GameObject& b = bot({30.f, 0.f, 0.f});
    bs::GameObject& p = player();
    world.runSeconds(2.5f);
    EXPECT_EQ(attackOf(p).Target.get(), &b);
    // Volleys would have been due at about 0.1, 1.2 and 2.3 seconds, so untouched health shows
    // that they did no damage although the target was held.
    EXPECT_EQ(b.getComponent<BotHealth>()->CurrentHealth, 100);
}

}  // namespace
}  // namespace shiptest
