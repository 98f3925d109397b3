/*
 * Checks how a bot ship steers: it sails towards the player bow first, turns its side to the
 * player within 60 units, and sinks when it dies. Each test places a player's ship that does
 * nothing and one or more bots, runs the world, and reads the bot's public state next to its real
 * position and heading. The bot measures the distance only from time to time, so tests wait a
 * little after moving a ship. Pause, the end of the match and death each have to stop some part of
 * this, and the tests check which.
 */
#include "battle/MoveBot.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "platform/core/math.h"

namespace shiptest {
namespace {

using StatesBot = MoveBot::StatesBot;

class MoveBotTest : public ShipWorld {
protected:
    // A player's ship that only stands there (no stick, guns or health of its own).
    bs::GameObject& player(const bs::Vec3& at) {
        return playerShip(at, 0.f, Parts{true, false, false, false});
    }
    // The yaw is in degrees. The rigidbody flag exists for the test of a bot without one, and the
    // name matters there too, as it appears in the logged error.
    bs::GameObject& bot(const bs::Vec3& at, float yaw = 0.f, bool rigidbody = true,
                        const std::string& name = "Bot") {
        return botShip(at, yaw, Parts{rigidbody, true, false, true}, name);
    }
    // The component must exist, since nothing is checked. A wreck loses its MoveBot at the bottom,
    // so a reference taken earlier must not be used after that.
    static MoveBot& moveOf(bs::GameObject& b) { return *b.getComponent<MoveBot>(); }
    // Pins a ship in the water plane so that its distance stays exact.
    static void pin(bs::GameObject& ship) {
        // Drift along x and z is blocked, as is any turning by physics. The bot can still turn a
        // pinned ship, because its steering does not go through the frozen axes.
        ship.getComponent<bs::Rigidbody>()->setConstraints(bs::kFreezeRotation | bs::kFreezePositionX |
                                                           bs::kFreezePositionZ);
    }
    // Angle from the bot's bow to the direction of the player, signed clockwise seen from above.
    static float bearingOfPlayer(const bs::GameObject& b, const bs::GameObject& p) {
        // 0 means the bow points at the player, and 90 or -90 means the player lies straight off
        // one side.
        return bs::math::signedAngle(b.transform().forward(),
                                     p.transform().position() - b.transform().position(), bs::math::kUp);
    }
};

TEST_F(MoveBotTest, ApproachesThePlayerBowFirstThenSwingsABroadsideWithinRange) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    // The bot starts side on to the player, so the approach needs both a turn and a push.
    bs::GameObject& b = bot({0.f, 0.f, 120.f}, 90.f);
    MoveBot& m = moveOf(b);
    world.runSeconds(2.f);
    EXPECT_EQ(m.stateBot, StatesBot::Move);
    EXPECT_LT(b.transform().position().z, 120.f) << "pushed towards the player";
    EXPECT_NEAR(m.directionMove.z, -1.f, 1e-4f);
    EXPECT_FLOAT_EQ(m.currentAngleLookAt, 0.f);

    ASSERT_TRUE(world.runUntil([&] { return m.stateBot == StatesBot::Attack; }, 60.f));
    EXPECT_LE(m.distanceToPlayer, 60.f);
    // The lower bound shows that the switch came soon after the line at 60 was crossed.
    EXPECT_GT(m.distanceToPlayer, 55.f) << "switches at the first check within range";
    // The side is drawn at random, so both signs are right and the bearing check below follows
    // whichever was chosen.
    EXPECT_TRUE(m.currentAngleLookAt == 90.f || m.currentAngleLookAt == -90.f);

    world.runSeconds(5.f);
    // +90 keeps the player off the left side (bearing -90), -90 off the right side.
    EXPECT_NEAR(bearingOfPlayer(b, p), -m.currentAngleLookAt, 3.f);
    // directionLookAt is the heading the bot aims for. After five seconds the bow should have
    // reached it to within 3 degrees.
    const bs::Vec3 look = bs::math::normalized(m.directionLookAt);
    EXPECT_NEAR(bs::math::angle(look, b.transform().forward()), 0.f, 3.f);
}

TEST_F(MoveBotTest, EachStepTurnsTheBowByTheLinearBlendOfTwiceTheStep) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({0.f, 0.f, 120.f}, -90.f);
    pin(b);
    // There is nothing to turn towards until the bot has found its player, so measuring starts
    // only then.
    ASSERT_TRUE(world.runUntil([&] { return static_cast<bool>(moveOf(b).player); }, 1.f));
    for (int i = 0; i < 3; ++i) {
        // The angle is measured anew for every step, because each turn is a share of what is left
        // and so becomes smaller and smaller.
        const float before = std::fabs(bearingOfPlayer(b, p));
        world.runFrames(1);
        EXPECT_NEAR(std::fabs(bearingOfPlayer(b, p)), before - turnOfOneStep(before, 2.f * kStep), 0.05f)
            << "step " << i;
    }
}

TEST_F(MoveBotTest, AttackStopsPushingSoTheShipOnlyDrifts) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    // 50 is already within range, so the bot goes to Attack at its first check.
    bs::GameObject& b = bot({0.f, 0.f, 50.f});
    (void)p;
    MoveBot& m = moveOf(b);
    world.runSeconds(0.2f);
    ASSERT_EQ(m.stateBot, StatesBot::Attack);
    // The last direction is kept when the pushing stops. A non-zero directionMove therefore does
    // not mean that the bot is being driven.
    const bs::Vec3 before = m.directionMove;
    bs::Rigidbody* rb = b.getComponent<bs::Rigidbody>();
    float speed = bs::math::magnitude(rb->velocity());
    for (int i = 0; i < 10; ++i) {
        world.runFrames(1);
        const float now = bs::math::magnitude(rb->velocity());
        // Damping alone divides the speed by 1 + 1.5 times the step. Any push left over would
        // break this ratio.
        EXPECT_NEAR(now, speed / (1.f + 1.5f * kStep), 1e-3f);
        speed = now;
    }
    EXPECT_EQ(m.directionMove, before);
}

TEST_F(MoveBotTest, RangeIsInclusiveAndLeavingItTurnsTheBowBack) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({60.f, 0.f, 0.f}, 0.f);
    // The test rests on hundredths of a unit, so the bot must not drift while it waits.
    pin(b);
    MoveBot& m = moveOf(b);
    world.runSeconds(0.12f);
    EXPECT_FLOAT_EQ(m.distanceToPlayer, 60.f);
    EXPECT_EQ(m.stateBot, StatesBot::Attack) << "exactly DistanceToAttack is within range";

    // This makes the distance 60.01, just out of range.
    p.transform().setPosition({-0.01f, 0.f, 0.f});
    world.runSeconds(0.12f);
    EXPECT_EQ(m.stateBot, StatesBot::Move);
    EXPECT_FLOAT_EQ(m.currentAngleLookAt, 0.f);
    world.runSeconds(5.f);
    EXPECT_NEAR(bearingOfPlayer(b, p), 0.f, 3.f) << "bow towards the player again";
}

TEST_F(MoveBotTest, EachEntryIntoRangeDrawsTheSideAnew) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({50.f, 0.f, 0.f});
    pin(b);
    MoveBot& m = moveOf(b);
    // The first entry stands for +90 and the second for -90. If both sides are equally likely, 40
    // draws miss one of them with a chance of only 2 in 2^40.
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        p.transform().setPosition({0.f, 0.f, 0.f});
        world.runSeconds(0.12f);
        ASSERT_EQ(m.stateBot, StatesBot::Attack);
        seen[m.currentAngleLookAt > 0.f ? 0 : 1] = true;
        // From 50 the player jumps to 150 away. The bot must leave the range each time, as the
        // side is drawn only on entering it.
        p.transform().setPosition({-100.f, 0.f, 0.f});
        world.runSeconds(0.12f);
        ASSERT_EQ(m.stateBot, StatesBot::Move);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(MoveBotTest, PauseFreezesTheChecksAndTheForces) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({0.f, 0.f, 100.f});
    MoveBot& m = moveOf(b);
    world.runSeconds(1.f);
    const float measured = m.distanceToPlayer;
    const bs::Vec3 at = b.transform().position();
    StateGame::ChangeState(StateGame::Stats::Pause);
    // The player now stands within range, so a check made during the pause would switch the bot to
    // Attack. That switch must wait until the game goes on.
    p.transform().setPosition({0.f, 0.f, 50.f});
    world.runSeconds(2.f);
    EXPECT_FLOAT_EQ(m.distanceToPlayer, measured);
    EXPECT_EQ(b.transform().position(), at);
    EXPECT_EQ(m.stateBot, StatesBot::Move);
    StateGame::ChangeState(StateGame::Stats::Game);
    world.runSeconds(0.2f);
    EXPECT_EQ(m.stateBot, StatesBot::Attack);
}

TEST_F(MoveBotTest, AfterTheMatchEndsBotsNeitherPushNorTurnNorSink) {
    for (StateGame::Stats end : {StateGame::Stats::Win, StateGame::Stats::Lose}) {
        SCOPED_TRACE(toString(end));
        // The pass before left the match in its end state, so the state is set back to Game first.
        StateGame::OnStartLevel();
        bs::GameObject& p = player({0.f, 0.f, 0.f});
        bs::GameObject& moving = bot({0.f, 0.f, 120.f}, 90.f, true);
        bs::GameObject& sinking = bot({30.f, 0.f, 0.f}, 0.f, true);
        world.runSeconds(1.f);
        BaseHealth::ToDamage(sinking, 1000);
        // Half a second under way puts the wreck below the surface, so that its sinking can be
        // seen to stop.
        world.runSeconds(0.5f);
        StateGame::ChangeState(end);
        // With the drift taken away, any later change of position could only come from a new push.
        moving.getComponent<bs::Rigidbody>()->setVelocity(bs::Vec3(0.f));
        const bs::Quat heading = moving.transform().rotation();
        const bs::Vec3 at = moving.transform().position();
        const float depth = sinking.transform().position().y;
        ASSERT_LT(depth, 0.f);
        world.runSeconds(1.f);
        EXPECT_EQ(moving.transform().position(), at);
        EXPECT_LT(bs::math::angle(heading, moving.transform().rotation()), 1e-3f);
        EXPECT_FLOAT_EQ(sinking.transform().position().y, depth);
        // The ships of this pass must be gone before the next one, or its bots could find the old
        // player.
        for (bs::GameObject* g : {&p, &moving, &sinking}) engine().destroy(*g);
        world.runFrames(1);
    }
}

TEST_F(MoveBotTest, DeathStopsTheChecksDropsTheColliderAndSinksAlongTheShipsUpToMinusSeven) {
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({40.f, 0.f, 0.f});
    pin(b);
    MoveBot& m = moveOf(b);
    world.runSeconds(3.f);
    ASSERT_EQ(m.stateBot, StatesBot::Attack);
    const bs::Quat heading = b.transform().rotation();

    BaseHealth::ToDamage(b, 1000);
    // No frame runs after the damage: the state and the collider have to change within the call
    // itself.
    EXPECT_EQ(m.stateBot, StatesBot::Die);
    EXPECT_FALSE(b.getComponent<bs::BoxCollider>()->enabled());
    for (bs::Collider* c : bs::Physics::overlapSphere(b.transform().position(), 3.f))
        EXPECT_NE(&c->gameObject(), &b) << "a sunk ship is found by no search";

    world.runSeconds(1.f);
    // 5 x 0.5 per second along its own up, which is the world's up for a level ship.
    EXPECT_NEAR(b.transform().position().y, -2.5f, 0.06f);
    EXPECT_LT(bs::math::angle(heading, b.transform().rotation()), 1e-3f) << "no more turning";
    const float measured = m.distanceToPlayer;
    p.transform().setPosition({-30.f, 0.f, 0.f});
    world.runSeconds(1.f);
    // Two seconds at 2.5 per second make a depth of 5, still short of 7, so the component and the
    // reference to it are valid here.
    ASSERT_EQ(b.getComponent<MoveBot>(), &m) << "still sinking at -5";
    EXPECT_FLOAT_EQ(m.distanceToPlayer, measured) << "no more distance checks";
    EXPECT_TRUE(world.runUntil([&] { return b.getComponent<MoveBot>() == nullptr; }, 3.f));
    EXPECT_LE(b.transform().position().y, -7.f);
    // The depth is checked once per step, so the wreck may pass -7 by no more than the part of one
    // step's sinking.
    EXPECT_GT(b.transform().position().y, -7.1f);
    const float rest = b.transform().position().y;
    world.runSeconds(1.f);
    EXPECT_FLOAT_EQ(b.transform().position().y, rest) << "the wreck stays put";
}

TEST_F(MoveBotTest, OtherShipsDeathsAreIgnored) {
    player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({40.f, 0.f, 0.f});
    bs::GameObject& other = bot({-40.f, 0.f, 0.f}, 0.f, true, "Other");
    world.runSeconds(0.5f);
    // Both bots are within range and alive until this moment. Only the one that was hit may react
    // to the death.
    BaseHealth::ToDamage(other, 1000);
    EXPECT_EQ(moveOf(b).stateBot, StatesBot::Attack);
    EXPECT_TRUE(b.getComponent<bs::BoxCollider>()->enabled());
}

TEST_F(MoveBotTest, WaitsForThePlayerAndAsksEveryStep) {
    bs::GameObject& b = bot({0.f, 0.f, 100.f});
    world.runSeconds(1.f);
    EXPECT_FALSE(moveOf(b).player);
    // Without a player the bot must not push at all, so the position is compared exactly.
    EXPECT_EQ(b.transform().position(), bs::Vec3(0.f, 0.f, 100.f));
    player({0.f, 0.f, 0.f});
    // One frame is enough, which shows that the search is repeated at every step and not on a slow
    // timer.
    world.runFrames(1);
    EXPECT_TRUE(moveOf(b).player);
    world.runSeconds(1.f);
    EXPECT_LT(b.transform().position().z, 100.f);
}

TEST_F(MoveBotTest, BotWithoutRigidBodyLogsOnceAndStillTurnsAndSinks) {
    bs::test::LogCapture log;
    bs::GameObject& p = player({0.f, 0.f, 0.f});
    bs::GameObject& b = bot({0.f, 0.f, 100.f}, 90.f, false);
    world.runSeconds(3.f);
    // The whole list is compared: three seconds of running may give this one message and no other.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"У объекта Botнет Rigidbody!"});
    EXPECT_EQ(b.transform().position(), bs::Vec3(0.f, 0.f, 100.f));
    // The turn works without a body even though the push does not, so the bow comes round while
    // the ship stays in place.
    EXPECT_NEAR(bearingOfPlayer(b, p), 0.f, 5.f);
    BaseHealth::ToDamage(b, 1000);
    world.runSeconds(1.f);
    // Sinking needs no body either. One second gives about 2.5, and the limit of 2 leaves some
    // room.
    EXPECT_LT(b.transform().position().y, -2.f);
}

}  // namespace
}  // namespace shiptest
