/*
 * Tests cannonballs from launch to reuse: the arc formula, the scattered aim, flight, hits,
 * sinking and the pool that hands balls out. A ball is taken from the pool and activated, flies an
 * arc to its aim point, and then either hits a ship of the kind it was fired at or sinks and is
 * parked. Most tests step the world and watch the ball's state, and set the scatter in the shared
 * record to zero when they need an exact path.
 */
#include "battle/ShipCore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ShipWorld.h"
#include "platform/core/math.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace shiptest {
namespace {

class ShipCoreTest : public ShipWorld {
protected:
    // The pools have to exist before any launch, which goes through the pool's static instance.
    ShipCoreTest() { pools(); }

    // Fires a ball the way a gun would, through the pool, so a parked ball may come back.
    // Activation lowers the aim by one unit and adds scatter, so the ball's own target differs
    // from the point passed here.
    ShipCore& launch(const bs::Vec3& from, const bs::Vec3& to, int damage, Types kind) {
        ShipCore* ball = PoolShipCores::Instance->GetShipCore();
        ball->Active(from, to, damage, kind);
        return *ball;
    }
    // A ship that stays put, with its health and kind on the collider's object.
    bs::GameObject& target(Types kind, const bs::Vec3& at, int health, const std::string& name) {
        bs::GameObject& ship = held(name, at);
        ship.addComponent<TypeObject>().Type = kind;
        bs::Rigidbody& rb = ship.addComponent<bs::Rigidbody>();
        // Frozen in every axis, so that hits and overlaps cannot push the ship out of the line of
        // fire.
        rb.setConstraints(bs::kFreezeAll);
        ship.addComponent<bs::BoxCollider>().setSize({2.f, 1.f, 6.f});
        BotHealth& h = ship.addComponent<BotHealth>();
        h.parametrsBot = botRecord;
        finish(ship);
        // Written after the ship is finished, so the test's own number is the one that counts.
        h.MaxHealth = h.CurrentHealth = health;
        return ship;
    }
    // Death removes the health component, so -1 means the ship has been killed, as distinct from a
    // living ship with any amount left.
    static int health(bs::GameObject& ship) {
        BaseHealth* h = ship.getComponent<BaseHealth>();
        return h ? h->CurrentHealth : -1;
    }
};

TEST_F(ShipCoreTest, ArcIsRaisedByHeightAtMidFlightAndMeetsBothEnds) {
    struct Case {
        const char* name;
        bs::Vec3 start, end;
    };
    // The height differences are 0, 0.05, 2.5 and 4. The first two fall under the limit of 0.1 at
    // which the arc changes from leaning square to the line to rising straight up.
    for (const Case& c : {Case{"level", {0.f, 1.5f, 0.f}, {30.f, 1.5f, 40.f}},
                          Case{"almost level", {0.f, 1.5f, 0.f}, {30.f, 1.45f, 40.f}},
                          Case{"downwards", {0.f, 1.5f, 0.f}, {30.f, -1.f, 40.f}},
                          Case{"upwards", {0.f, -1.f, 0.f}, {30.f, 3.f, 0.f}}}) {
        SCOPED_TRACE(c.name);
        for (float height : {1.f, 3.f}) {
            EXPECT_NEAR(bs::math::distance(ShipCore::SampleParabola(c.start, c.end, height, 0.f), c.start),
                        0.f, 1e-4f);
            EXPECT_NEAR(bs::math::distance(ShipCore::SampleParabola(c.start, c.end, height, 1.f), c.end), 0.f,
                        1e-4f);
            const bs::Vec3 mid = (c.start + c.end) * 0.5f;
            const bs::Vec3 apex = ShipCore::SampleParabola(c.start, c.end, height, 0.5f);
            // The height is measured from the middle of the line to the apex, so it holds for
            // sloping flights as well as level ones.
            EXPECT_NEAR(bs::math::distance(apex, mid), height, 1e-3f);
            EXPECT_GT(apex.y, mid.y) << "the arc bulges upwards";
            if (std::fabs(c.start.y - c.end.y) >= 0.1f)
                EXPECT_NEAR(bs::math::dot(apex - mid, c.end - c.start), 0.f, 1e-2f) << "square to the line";
            else
                EXPECT_NEAR(apex.x - mid.x, 0.f, 1e-5f) << "nearly level flights are lifted straight up";
            const bs::Vec3 quarter = ShipCore::SampleParabola(c.start, c.end, height, 0.25f);
            // The offset follows 4t(1 - t) times the height: at t = 0.25 that is 4 x 0.25 x 0.75 =
            // 0.75. This pins the shape of the curve, which the ends and the apex alone would not.
            EXPECT_NEAR(bs::math::distance(quarter, c.start + 0.25f * (c.end - c.start)), 0.75f * height,
                        1e-3f);
        }
    }
    EXPECT_EQ(ShipCore::SampleParabola({0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 1.f, 0.5f),
              bs::Vec3(5.f, 1.f, 0.f));
}

TEST_F(ShipCoreTest, LaunchLowersAndScattersTheAimPoint) {
    coreRecord->Scatter = 2.f;
    const bs::Vec3 aim(20.f, 0.f, 10.f);
    // The extremes over 200 launches show that the scatter uses most of its range on both sides,
    // and not just that it stays inside the limits.
    float lowX = 0.f, highX = 0.f;
    for (int i = 0; i < 200; ++i) {
        ShipCore& ball = launch({0.f, 1.5f, 0.f}, aim, 3, Types::Bot);
        // The aim was at height 0, and the launch lowers it by exactly one, without scatter on
        // this axis.
        EXPECT_FLOAT_EQ(ball.target.y, -1.f);
        EXPECT_LE(std::fabs(ball.target.x - aim.x), 2.f);
        EXPECT_LE(std::fabs(ball.target.z - aim.z), 2.f);
        lowX = std::min(lowX, ball.target.x - aim.x);
        highX = std::max(highX, ball.target.x - aim.x);
        EXPECT_FALSE(ball.IsFree);
        EXPECT_EQ(ball.Damage, 3);
        EXPECT_EQ(ball.typeTarget, Types::Bot);
        EXPECT_EQ(ball.typeMove, ShipCore::TypeMove::MoveToTarget);
        EXPECT_EQ(ball.transform().position(), bs::Vec3(0.f, 1.5f, 0.f));
        EXPECT_TRUE(ball.gameObject().activeSelf());
        EXPECT_TRUE(ball.trail->activeSelf());
        // Parked before the next round, so the pool can hand out the same ball instead of growing
        // to 200.
        ball.Deactive();
    }
    EXPECT_LT(lowX, -1.5f);
    EXPECT_GT(highX, 1.5f);
}

TEST_F(ShipCoreTest, MissFliesTheArcForOneOverSpeedSecondsThenSinksAndReturnsToThePool) {
    for (float speed : {1.f, 2.f}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        coreRecord->Speed = speed;
        coreRecord->Scatter = 0.f;
        ShipCore& ball = launch({0.f, 1.5f, 0.f}, {100.f, 1.f, 0.f}, 10, Types::Bot);
        const bs::Vec3 target = ball.target;
        ASSERT_EQ(target, bs::Vec3(100.f, 0.f, 0.f));
        int steps = 0;
        // The limit of 500 steps ends the loop if the ball never arrives, and the step count below
        // then fails.
        while (ball.typeMove == ShipCore::TypeMove::MoveToTarget && steps < 500) {
            world.runFrames(1);
            ++steps;
            if (ball.typeMove == ShipCore::TypeMove::MoveToTarget) {
                // Despite its name, this field holds the share of the flight completed, from 0 to
                // 1, and not a time. It is clamped because the sum can pass 1 slightly.
                const float progress = std::min(ball.deltaTime, 1.f);
                EXPECT_NEAR(progress, static_cast<float>(steps) * speed * kStep, 1e-4f);
                const bs::Vec3 onArc = ShipCore::SampleParabola({0.f, 1.5f, 0.f}, target, 1.f, progress);
                EXPECT_NEAR(bs::math::distance(ball.transform().position(), onArc), 0.f, 1e-4f);
            }
        }
        // 1 / (Speed x step) steps reach the aim point; the next one finds it arrived. At Speed 2 the summed
        // progress passes 1 by a rounding error, which must not send the ball back to the muzzle.
        EXPECT_EQ(steps, static_cast<int>(std::lround(1.f / (speed * kStep))) + 1);
        // The ball counts as free from the moment it arrives, even though it is still active and
        // about to sink.
        EXPECT_TRUE(ball.IsFree) << "a ball that arrived may be handed out again";
        EXPECT_NEAR(bs::math::distance(ball.transform().position(), target), 0.f, 1e-3f);

        const float y0 = ball.transform().position().y;
        world.runFrames(10);
        // Sinking covers 5 x Speed x step of the remaining way down per step, about 5 x Speed a second.
        EXPECT_NEAR(y0 - ball.transform().position().y, 5.f * speed * kStep * 10.f, 1e-3f);
        ASSERT_TRUE(world.runUntil([&] { return !ball.gameObject().activeSelf(); }, 3.f));
        // Parked balls wait at this fixed point high above the battle.
        EXPECT_EQ(ball.transform().position(), bs::Vec3(0.f, 1000.f, 0.f));
        EXPECT_FALSE(ball.trail->activeSelf());
        EXPECT_TRUE(ball.IsFree);
        EXPECT_EQ(PoolShipCores::Instance->GetShipCore(), &ball) << "parked balls are reused";
    }
}

TEST_F(ShipCoreTest, HitDealsTheDamageOnceToTheKindItWasFiredAt) {
    coreRecord->Scatter = 0.f;
    // The isle at 5, the friendly ship at 10 and the bot at 20 stand in the line of fire in that
    // order, so the ball has to pass the first two before it can reach the bot.
    bs::GameObject& bot = target(Types::Bot, {20.f, 0.f, 0.f}, 100, "Bot");
    bs::GameObject& friendly = target(Types::Player, {10.f, 0.f, 0.f}, 100, "Friend");
    bs::GameObject& isle = tagged("Isle", Types::Isle, {5.f, 0.f, 0.f});
    (void)isle;
    ShipCore& ball = launch({0.f, 1.5f, 0.f}, {40.f, 1.f, 0.f}, 15, Types::Bot);
    ASSERT_TRUE(world.runUntil([&] { return !ball.gameObject().activeSelf(); }, 2.f));
    EXPECT_EQ(health(bot), 85);
    EXPECT_EQ(health(friendly), 100) << "its own side is passed through";
    EXPECT_TRUE(ball.IsFree);
    EXPECT_EQ(ball.transform().position(), bs::Vec3(0.f, 1000.f, 0.f));
    EXPECT_LT(bs::Time::time(), 0.75f) << "stopped by the bot, half way along the flight";
    // Running on after the ball is parked shows that the same contact is not charged a second
    // time.
    world.runSeconds(2.f);
    EXPECT_EQ(health(bot), 85);
}

// A parked ball keeps its physics body switched off, so the world does not shrink and grow with every
// volley, and the ball still hits when it is launched again.
TEST_F(ShipCoreTest, BallParkedByAHitKeepsItsBodyAndHitsAgainOnTheNextLaunch) {
    coreRecord->Scatter = 0.f;
    bs::GameObject& bot = target(Types::Bot, {20.f, 0.f, 0.f}, 100, "Bot");
    const bs::PhysicsWorld& physics = bs::PhysicsModule::find()->world();
    ShipCore* first = nullptr;
    std::size_t bodies = 0, shapes = 0;
    for (int volley = 1; volley <= 3; ++volley) {
        SCOPED_TRACE(volley);
        ShipCore& ball = launch({0.f, 1.5f, 0.f}, {40.f, 1.f, 0.f}, 10, Types::Bot);
        if (!first) {
            first = &ball;
            // One frame passes first, so that the launched ball and the bot are both in the
            // physics world when the counts are taken.
            world.runFrames(1);
            bodies = physics.bodyCount();
            shapes = physics.shapeCount();
        }
        EXPECT_EQ(&ball, first) << "the one ball of the pool comes back";
        ASSERT_TRUE(world.runUntil([&] { return !ball.gameObject().activeSelf(); }, 2.f));
        // The same ball takes the bot to 90, 80 and 70, so each launch must make it able to hit
        // again.
        EXPECT_EQ(health(bot), 100 - 10 * volley);
        EXPECT_EQ(physics.bodyCount(), bodies) << "parked, not destroyed";
        EXPECT_EQ(physics.shapeCount(), shapes);
    }
    EXPECT_EQ(PoolShipCores::Instance->shipCores.size(), 1u);
}

TEST_F(ShipCoreTest, SinkingBallDamagesNothing) {
    coreRecord->Scatter = 0.f;
    ShipCore& ball = launch({0.f, 1.5f, 0.f}, {10.f, 1.f, 0.f}, 15, Types::Bot);
    ASSERT_TRUE(world.runUntil([&] { return ball.typeMove == ShipCore::TypeMove::MoveDown; }, 2.f));
    // The bot is placed on the aim point only once the ball has begun to sink there, so they meet
    // in the sinking phase and not in flight.
    bs::GameObject& bot = target(Types::Bot, {10.f, 0.f, 0.f}, 100, "Bot");
    world.runFrames(5);
    EXPECT_EQ(health(bot), 100);
    EXPECT_TRUE(ball.gameObject().activeSelf()) << "it goes on sinking";
}

TEST_F(ShipCoreTest, ThreeBallsInOneStepKillAFiveHealthBotOnce) {
    coreRecord->Scatter = 0.f;
    bs::GameObject& bot = target(Types::Bot, {20.f, 0.f, 0.f}, 5, "Bot");
    int deaths = 0;
    // The handler captures locals of this test, so it has to be removed before they go out of
    // scope.
    BaseHealth::OnDie.subscribe(this, 1, [&](bs::GameObject& dead) {
        EXPECT_EQ(&dead, &bot);
        EXPECT_EQ(bot.getComponent<BaseHealth>(), nullptr) << "the health leaves before the event";
        ++deaths;
    });
    std::vector<ShipCore*> balls;
    // With no scatter and equal arguments the three balls fly the same path and arrive together.
    // The first takes 10 from a health of 5, and the other two find a ship that is already dead.
    for (int i = 0; i < 3; ++i) balls.push_back(&launch({0.f, 1.5f, 0.f}, {40.f, 1.f, 0.f}, 10, Types::Bot));
    ASSERT_TRUE(world.runUntil([&] { return !balls[0]->gameObject().activeSelf(); }, 2.f));
    world.runSeconds(2.f);
    BaseHealth::OnDie.unsubscribe(this, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(health(bot), -1);
}

TEST_F(ShipCoreTest, PoolHandsOutTheFirstFreeBallAndGrowsByOneWhenNoneIsFree) {
    PoolShipCores& pool = *PoolShipCores::Instance;
    std::vector<ShipCore*> made;
    for (int i = 0; i < 3; ++i) {
        ShipCore* b = pool.GetShipCore();
        // Each ball is activated at once, which marks it as taken and forces the next request to
        // make a new one.
        b->Active({0.f, 0.f, 0.f}, {50.f, 0.f, 0.f}, 1, Types::Bot);
        made.push_back(b);
    }
    ASSERT_EQ(pool.shipCores.size(), 3u);
    EXPECT_EQ(made[0]->gameObject().name(), "ShipCore_0");
    EXPECT_EQ(made[2]->gameObject().name(), "ShipCore_2");
    EXPECT_EQ(made[1]->transform().parent(), &pool.transform());

    ShipCore* fourth = pool.GetShipCore();
    EXPECT_EQ(pool.shipCores.size(), 4u);
    EXPECT_EQ(fourth->gameObject().name(), "ShipCore_3");
    fourth->Active({0.f, 0.f, 0.f}, {50.f, 0.f, 0.f}, 1, Types::Bot);

    made[1]->Deactive();
    made[2]->Deactive();
    // Balls 1 and 2 are both free, and the one earlier in the list is chosen.
    EXPECT_EQ(pool.GetShipCore(), made[1]);
    EXPECT_EQ(pool.shipCores.size(), 4u);
}

TEST_F(ShipCoreTest, PoolInstanceIsTheLastCreatedAndClearsWhenDestroyed) {
    PoolShipCores* first = PoolShipCores::Instance.get();
    bs::GameObject& other = held("OtherPools", {0.f, 0.f, 0.f});
    PoolShipCores& second = other.addComponent<PoolShipCores>();
    finish(other);
    EXPECT_EQ(PoolShipCores::Instance.get(), &second);
    // The later pool took over on creation. Initialising the first one again makes it the current
    // pool.
    first->Init();
    EXPECT_EQ(PoolShipCores::Instance.get(), first);
    PoolShipCores::ApplyInstance(&second);
    EXPECT_EQ(PoolShipCores::Instance.get(), &second);
    engine().destroy(other);
    // Destroying the current pool leaves the instance empty. It does not fall back to the first
    // pool, which still exists.
    EXPECT_FALSE(PoolShipCores::Instance);
}

TEST_F(ShipCoreTest, PausedBallsStayWhereTheyAre) {
    ShipCore& ball = launch({0.f, 1.5f, 0.f}, {40.f, 1.f, 0.f}, 1, Types::Bot);
    world.runFrames(10);
    // The position is taken in mid flight and compared only with itself, so the scatter does not
    // matter here.
    const bs::Vec3 at = ball.transform().position();
    StateGame::ChangeState(StateGame::Stats::Pause);
    world.runSeconds(1.f);
    EXPECT_EQ(ball.transform().position(), at);
}

}  // namespace
}  // namespace shiptest
