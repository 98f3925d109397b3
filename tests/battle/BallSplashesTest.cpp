#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/BallSplashes.h"
#include "battle/BaseAttack.h"
#include "battle/BotHealth.h"
#include "battle/MoveBot.h"
#include "battle/PoolShipCores.h"
#include "battle/ShipCore.h"
#include "platform/render/ParticleSystem.h"
#include "services/PrefsHelper.h"

namespace {

using Types = TypeObject::Types;

// A battle in which nobody fires and no more bots come, so every ball in the air is the test's.
class Splashes : public ::testing::Test {
protected:
    Splashes() { worldtest::resetBattle(); }

    void startBattle() {
        PrefsHelper::SetInt("CurrentLevel", 1);
        ASSERT_TRUE(world.loadScene("Game"));
        world.runSeconds(1.f);
        world.find("Spawners")->setActive(false);
        for (BaseAttack* a : world.engine().findObjectsOfType<BaseAttack>()) a->setEnabled(false);
        // Bots that hold still, so a ball aimed at one arrives where it is.
        for (MoveBot* m : world.engine().findObjectsOfType<MoveBot>()) m->setEnabled(false);
        world.runSeconds(2.f);
        splashes = world.engine().findObjectOfType<BallSplashes>();
        ASSERT_NE(splashes, nullptr);
        ASSERT_NE(PoolShipCores::Instance.get(), nullptr);
        bots = world.engine().findObjectsOfType<BotHealth>();
        ASSERT_FALSE(bots.empty());
    }

    // Fires a ball of the pool as a ship's gun does and runs until it is put away again.
    ShipCore& fire(const bs::Vec3& from, const bs::Vec3& to, Types at) {
        ShipCore* ball = PoolShipCores::Instance->GetShipCore();
        EXPECT_NE(ball, nullptr);
        ball->Active(from, to, 1, at);
        EXPECT_TRUE(world.runUntil([&] { return !ball->gameObject().activeSelf(); }, 5.f)) << "the ball never came down";
        return *ball;
    }

    bs::test::TestWorld world;
    BallSplashes* splashes = nullptr;
    std::vector<BotHealth*> bots;
};

TEST_F(Splashes, ABallThatFallsIntoTheWaterSplashesWhereItLandsAndOneThatHitsAShipDoesNot) {
    startBattle();
    BotHealth& bot = *bots.front();
    // Every other bot out of the way of the shots.
    for (BotHealth* other : bots)
        if (other != &bot) other->transform().setPosition(bot.transform().position() + bs::Vec3(0, 0, 500));
    const bs::Vec3 shipAt = bot.transform().position();
    struct Case {
        const char* name;
        bs::Vec3 aimFromShip;  // the aim point, from the bot
        bool splashes;
    } cases[] = {
        {"at the bot", {0, 0, 0}, false},
        {"into open water beside the bot", {60, 0, 0}, true},
        {"into open water behind the bot", {0, 0, -60}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bot.transform().setPosition(shipAt);
        world.runUntil([&] { return splashes->liveSplashes().empty(); }, 5.f);
        const int health = bot.CurrentHealth;
        bs::Vec3 aim = shipAt + c.aimFromShip;
        aim.y = 0.f;
        // From the side of the aim, so a ball for the water passes nowhere near the bot.
        const bs::Vec3 from = aim + bs::Vec3(-25.f, 2.f, 0.f);
        const ShipCore& ball = fire(from, aim, Types::Bot);
        const std::vector<bs::GameObject*> live = splashes->liveSplashes();
        if (!c.splashes) {
            EXPECT_TRUE(live.empty());
            EXPECT_EQ(bot.CurrentHealth, health - 1) << "the ball struck the ship";
            continue;
        }
        EXPECT_EQ(bot.CurrentHealth, health);
        ASSERT_EQ(live.size(), 1u);
        const bs::Vec3 at = live[0]->transform().position();
        EXPECT_NEAR(at.y, 0.f, 1e-4f) << "on the water line";
        // Where the arc meets the water, a few metres short of the end of the ball's (scattered) flight.
        EXPECT_LT(std::hypot(at.x - ball.target.x, at.z - ball.target.z), 6.f);
        EXPECT_LT(at.x, ball.target.x) << "short of it, on the side it came from";
        const bs::ParticleSystem* ps = live[0]->getComponent<bs::ParticleSystem>();
        ASSERT_GT(ps->particleCount(), 0);
        for (const bs::ParticleSystem::Particle& p : ps->particles()) EXPECT_GT(p.velocity.y, 0.f) << "thrown upwards";
    }
}

TEST_F(Splashes, SplashesAreUsedAgainOnceTheirSprayHasFallen) {
    startBattle();
    bs::Vec3 open = bots.front()->transform().position() + bs::Vec3(80, 0, 0);
    open.y = 0.f;
    fire(open + bs::Vec3(-20, 2, 0), open, Types::Bot);
    ASSERT_EQ(splashes->liveSplashes().size(), 1u);
    bs::GameObject* first = splashes->liveSplashes().front();
    ASSERT_TRUE(world.runUntil([&] { return splashes->liveSplashes().empty(); }, 5.f)) << "the spray never fell";
    fire(open + bs::Vec3(-20, 2, 0), open + bs::Vec3(0, 0, 10), Types::Bot);
    ASSERT_EQ(splashes->liveSplashes().size(), 1u);
    EXPECT_EQ(splashes->liveSplashes().front(), first);
}

}  // namespace
