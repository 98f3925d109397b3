/*
 * Lets bots find, judge and shoot at a player's ship on their own, and looks at the balls that
 * come out: whether any fly, from which side, at what point and with what damage. No test calls
 * Attack. The world is stepped frame by frame, and the balls launched in each frame are gathered
 * as one volley. The fixture changes the records before ships are made, and loops over cases
 * destroy both ships at the end so that the next bot meets only its own player.
 */
#include "battle/BotAttack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ShipWorld.h"
#include "platform/core/math.h"

namespace shiptest {
namespace {

class BotAttackTest : public ShipWorld {
protected:
    BotAttackTest() {
        // Without scatter an aim point can be worked out exactly.
        coreRecord->Scatter = 0.f;
        // At 10 damage a hit this lasts for thousands of hits, so the player does not sink in the
        // middle of a test.
        playerRecord->StartHealth = 100000;
        pools();
    }

    // A player's ship that neither sails nor fires; its body may still be given a velocity.
    bs::GameObject& player(const bs::Vec3& at, bool rigidbody = true) {
        return playerShip(at, 0.f, Parts{rigidbody, false, false, true});
    }
    // A bot with guns but no steering, bow along +z.
    bs::GameObject& bot(const bs::Vec3& at, const std::string& name = "Bot") {
        bs::GameObject& b = botShip(at, 0.f, Parts{true, false, true, true}, name);
        // Frozen, so that neither the distance to the player nor the places of the guns shift
        // during a test.
        b.getComponent<bs::Rigidbody>()->setConstraints(bs::kFreezeAll);
        return b;
    }
    static BotAttack& attackOf(bs::GameObject& b) { return *b.getComponent<BotAttack>(); }

    // Has one entry for each frame in which something was launched, so no entry is empty. The
    // launched balls are asked for after every single frame, as running several at once would lose
    // the earlier ones. The lists point at the pool's balls and do not copy them, so their fields
    // must be read before those balls are launched again.
    std::vector<std::vector<ShipCore*>> volleys(float seconds) {
        std::vector<std::vector<ShipCore*>> out;
        // Rounded, since a quotient that comes out just under a whole number would otherwise lose
        // a frame.
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            world.runFrames(1);
            auto launched = launchedLastFrame();
            if (!launched.empty()) out.push_back(launched);
        }
        return out;
    }
    // Ball i must start at gun i, so this checks the order of launch as well as the side. A volley
    // with more or fewer balls than the side has guns fails at once.
    static bool firedFrom(const std::vector<ShipCore*>& balls,
                          const std::vector<bs::Ref<bs::GameObject>>& guns) {
        if (balls.size() != guns.size()) return false;
        for (std::size_t i = 0; i < guns.size(); ++i)
            if (bs::math::distance(balls[i]->startPosition, guns[i]->transform().position()) > 1e-4f)
                return false;
        return true;
    }
};

TEST_F(BotAttackTest, FiresAtThePlayerOnlyWithinRange) {
    struct Case {
        float distance;
        bool fires;
    };
    // The cases at 59.9 and 60.5 close in on the limit from both sides.
    for (Case c : {Case{30.f, true}, Case{59.9f, true}, Case{60.5f, false}, Case{120.f, false}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        bs::GameObject& p = player({c.distance, 0.f, 0.f});
        p.getComponent<bs::Rigidbody>()->setConstraints(bs::kFreezeAll);
        bs::GameObject& b = bot({0.f, 0.f, 0.f});
        const auto v = volleys(3.f);
        EXPECT_EQ(!v.empty(), c.fires);
        if (c.fires) {
            EXPECT_EQ(attackOf(b).Damage, 10);
            for (ShipCore* ball : v.front()) EXPECT_EQ(ball->typeTarget, Types::Player);
        } else {
            EXPECT_EQ(attackOf(b).BoardShip, BaseAttack::BoardsShip::Null);
            // The distance is still measured out of range, which shows that the bot has found the
            // player and is holding its fire.
            EXPECT_NEAR(attackOf(b).CurrentDistance, c.distance, 1e-3f);
        }
        engine().destroy(b);
        engine().destroy(p);
        world.runFrames(1);
    }
}

TEST_F(BotAttackTest, DamageComesFromTheBotRecord) {
    botRecord->Damage = 7;
    player({30.f, 0.f, 0.f});
    bs::GameObject& b = bot({0.f, 0.f, 0.f});
    EXPECT_EQ(attackOf(b).Damage, 0) << "set when the component starts, on its first frame";
    const auto v = volleys(2.f);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(attackOf(b).Damage, 7);
    EXPECT_EQ(v.front().front()->Damage, 7);
}

TEST_F(BotAttackTest, EquidistantGunsFireTheLeftSideAndTheSideIsKeptWhileInRange) {
    // Straight ahead of the bow, so the guns of both sides are equally far away.
    bs::GameObject& p = player({0.f, 0.f, 30.f});
    p.getComponent<bs::Rigidbody>()->setConstraints(bs::kFreezeAll);
    bs::GameObject& b = bot({0.f, 0.f, 0.f});
    auto v = volleys(1.5f);
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(firedFrom(v.front(), attackOf(b).GunsLeft)) << "a tie fires the left side";
    EXPECT_EQ(attackOf(b).BoardShip, BaseAttack::BoardsShip::Left);

    // Still 30 units away but now off the right side, where a fresh choice would pick the right
    // guns.
    p.transform().setPosition({30.f, 0.f, 0.f});
    v = volleys(2.5f);
    ASSERT_FALSE(v.empty());
    for (const auto& balls : v) EXPECT_TRUE(firedFrom(balls, attackOf(b).GunsLeft)) << "kept while in range";

    p.transform().setPosition({200.f, 0.f, 0.f});
    // Run only to let time pass out of range; the volleys are not needed.
    volleys(1.5f);
    EXPECT_EQ(attackOf(b).BoardShip, BaseAttack::BoardsShip::Null) << "reset once the player leaves";
    p.transform().setPosition({30.f, 0.f, 0.f});
    v = volleys(2.5f);
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(firedFrom(v.front(), attackOf(b).GunsRight)) << "chosen anew on the way back";
}

TEST_F(BotAttackTest, AimIsLedByThePlayersVelocity) {
    struct Case {
        const char* name;
        bool advance;
        bool playerBody;
        bool led;
    };
    for (Case c : {Case{"leads", true, true, true}, Case{"switched off", false, true, false},
                   Case{"no rigid body", true, false, false}}) {
        SCOPED_TRACE(c.name);
        bs::GameObject& p = player({30.f, 0.f, 0.f}, c.playerBody);
        bs::GameObject& b = bot({0.f, 0.f, 0.f});
        attackOf(b).isAdvanceShooting = c.advance;
        // Without drag the velocity stays at 4 until the bot fires, so the lead can be compared
        // with it.
        if (c.playerBody) p.getComponent<bs::Rigidbody>()->setDrag(0.f);
        const bs::Vec3 velocity(0.f, 0.f, 4.f);
        if (c.playerBody) p.getComponent<bs::Rigidbody>()->setVelocity(velocity);
        std::vector<ShipCore*> balls;
        bs::Vec3 playerAtLaunch(0.f);
        // Stops at the first launch, because the player sails on and its position is only right
        // for the aim in that frame. The limit of 150 frames ends the loop if nothing is fired.
        for (int i = 0; i < 150 && balls.empty(); ++i) {
            world.runFrames(1);
            balls = launchedLastFrame();
            playerAtLaunch = p.transform().position();
        }
        ASSERT_FALSE(balls.empty());
        // The lead equals the velocity, which is one second of sailing: a player at (30, 0, z) is
        // aimed at as (30, -1, z + 4).
        const bs::Vec3 lead = c.led ? velocity : bs::Vec3(0.f);
        EXPECT_NEAR(bs::math::distance(attackOf(b).DisplacementVector, lead), 0.f, 1e-3f);
        // The aim point is one unit under the target's position plus the lead (no scatter here).
        const bs::Vec3 aim = playerAtLaunch + lead - bs::Vec3(0.f, 1.f, 0.f);
        for (ShipCore* ball : balls) EXPECT_NEAR(bs::math::distance(ball->target, aim), 0.f, 1e-3f);
        engine().destroy(b);
        engine().destroy(p);
        world.runFrames(1);
        // Balls still in the air belong to the pool and outlast the ships, so they are put away
        // before the next case.
        for (const auto& core : PoolShipCores::Instance->shipCores) core->Deactive();
    }
}

TEST_F(BotAttackTest, DeathStopsTheGunsAndRemovesTheComponent) {
    player({30.f, 0.f, 0.f});
    bs::GameObject& b = bot({0.f, 0.f, 0.f});
    // Shows that this bot was firing, without which the silence after its death would prove
    // nothing.
    ASSERT_FALSE(volleys(1.5f).empty());
    BaseHealth::ToDamage(b, 1000);
    EXPECT_EQ(b.getComponent<BotAttack>(), nullptr);
    EXPECT_TRUE(volleys(3.f).empty());
}

TEST_F(BotAttackTest, NoVolleyOnceTheMatchIsOverOrWhilePaused) {
    for (StateGame::Stats s : {StateGame::Stats::Lose, StateGame::Stats::Win, StateGame::Stats::Pause}) {
        SCOPED_TRACE(toString(s));
        // The case before left the match over or paused, so state and time scale are put back
        // before new ships are made.
        StateGame::OnStartLevel();
        bs::Time::setTimeScale(1.f);
        bs::GameObject& p = player({30.f, 0.f, 0.f});
        bs::GameObject& b = bot({0.f, 0.f, 0.f});
        // Changed before the bot has had its first frame, so no volley can get out ahead of it.
        StateGame::ChangeState(s);
        EXPECT_TRUE(volleys(3.f).empty());
        engine().destroy(b);
        engine().destroy(p);
        world.runFrames(1);
    }
}

TEST_F(BotAttackTest, BotWaitsForAPlayerToAppear) {
    bs::GameObject& b = bot({0.f, 0.f, 0.f});
    EXPECT_TRUE(volleys(2.f).empty());
    EXPECT_FALSE(attackOf(b).Target);
    bs::GameObject& p = player({20.f, 0.f, 0.f});
    // One frame is enough, so a bot without a target goes on looking after its start. It takes the
    // player's body along with it, which the lead is worked out from.
    world.runFrames(1);
    EXPECT_EQ(attackOf(b).Target.get(), &p);
    EXPECT_EQ(attackOf(b).targetRigidbody.get(), p.getComponent<bs::Rigidbody>());
    EXPECT_FALSE(volleys(2.5f).empty());
}

}  // namespace
}  // namespace shiptest
