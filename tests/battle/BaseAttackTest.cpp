/*
 * Checks a volley of BaseAttack from end to end: which side of the ship fires, how many balls
 * leave the pool, where they aim, and what sound and flashes go with them. The fixture puts in an
 * audio backend that keeps a record of what is played. Each test builds a ship with a chosen
 * number of guns, sets its Target and then calls Attack or CheckBoard itself. Balls and the chosen
 * side can be read as soon as the call returns, while the sound checks run one more frame first.
 */
#include "battle/BaseAttack.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/scene/AssetDatabase.h"
#include "services/AudioServiceTypes.h"
#include "services/SoundPlayer.h"
#include "services/UserSettings.h"

namespace shiptest {
namespace {

class BaseAttackTest : public ShipWorld {
protected:
    BaseAttackTest() {
        pools();
        registerAudioServiceTypes();
        // The raw pointer has to be taken before the move, since Audio owns the backend afterwards
        // and the tests still need to read its records.
        auto b = std::make_unique<bs::NullAudioBackend>();
        backend = b.get();
        bs::Audio::setBackend(std::move(b));
        SoundPlayer::sounds.clear();
        UserSettings::ReadPrefs();
    }
    ~BaseAttackTest() override {
        bs::Audio::shutdown();
        SoundPlayer::sounds.clear();
    }

    // Not part of the fixture, because one test needs a volley with no player. The ASSERT leaves
    // only this helper, so with the template missing the test itself runs on and fails at its
    // sound count.
    void soundPlayer() {
        bs::GameObject* t = bs::AssetDatabase::instance().templateRoot("SoundPlayer");
        ASSERT_NE(t, nullptr);
        bs::instantiate(*t);
    }
    std::vector<bs::AudioRecord> oneShots() const {
        std::vector<bs::AudioRecord> out;
        for (const auto& r : backend->records())
            if (r.kind == bs::AudioRecord::Kind::OneShot) out.push_back(r);
        return out;
    }
    // An attacker with no firing rhythm of its own, so each volley is the test's.
    BaseAttack& attacker(int gunsLeft, int gunsRight) {
        // Guns stand from z = 1 backwards, so three of them are at z 1, 0 and -1. The first guns
        // of the two sides mirror each other at x -1 and 1, which makes the sign of the target's x
        // decide which is nearer.
        bs::GameObject& ship = held("Gunner", {0.f, 0.f, 0.f});
        BaseAttack& a = ship.addComponent<BaseAttack>();
        a.Damage = 4;
        for (int i = 0; i < gunsLeft; ++i) a.GunsLeft.emplace_back(&held("L", {-1.f, 0.f, 1.f - i}, &ship));
        for (int i = 0; i < gunsRight; ++i) a.GunsRight.emplace_back(&held("R", {1.f, 0.f, 1.f - i}, &ship));
        finish(ship);
        return a;
    }
    static int busyBalls() {
        int n = 0;
        for (const auto& c : PoolShipCores::Instance->shipCores) n += c->IsFree ? 0 : 1;
        return n;
    }

    bs::NullAudioBackend* backend = nullptr;
};

TEST_F(BaseAttackTest, EachVolleyPlaysShootOnceAtThreeTenthsOfTheSoundVolume) {
    soundPlayer();
    BaseAttack& a = attacker(3, 3);
    bs::GameObject& target = tagged("Target", Types::Bot, {20.f, 0.f, 0.f});
    a.Target = &target;
    a.Attack(target, Types::Bot);
    world.runFrames(1);
    const auto shots = oneShots();
    ASSERT_EQ(shots.size(), 1u) << "one sound for the three guns";
    EXPECT_NE(shots[0].clip.find("shoot"), std::string::npos);
    // With the sound volume at 0.5 the shot is recorded at 0.5 * 0.3 = 0.15.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.5f * 0.3f);
    EXPECT_EQ(busyBalls(), 3);
    EXPECT_EQ(PoolShotParticle::Instance->shotParticle.size(), 3u) << "a flash at every gun";
    EXPECT_EQ(a.shipCore.get(), PoolShipCores::Instance->shipCores.back().get()) << "the last ball launched";
}

TEST_F(BaseAttackTest, NothingAtAllOutsideAMatch) {
    soundPlayer();
    BaseAttack& a = attacker(2, 2);
    bs::GameObject& target = tagged("Target", Types::Bot, {20.f, 0.f, 0.f});
    a.Target = &target;
    for (StateGame::Stats s : {StateGame::Stats::Win, StateGame::Stats::Lose, StateGame::Stats::Pause}) {
        StateGame::CurrentState = s;
        a.Attack(target, Types::Bot);
    }
    world.runFrames(1);
    EXPECT_TRUE(oneShots().empty());
    EXPECT_EQ(busyBalls(), 0);
    // No side may be left chosen either, after three refused calls in a row.
    EXPECT_EQ(a.BoardShip, BaseAttack::BoardsShip::Null);
}

TEST_F(BaseAttackTest, VolleyWithoutASoundPlayerIsSilentButFires) {
    BaseAttack& a = attacker(2, 2);
    bs::GameObject& target = tagged("Target", Types::Bot, {20.f, 0.f, 0.f});
    a.Target = &target;
    a.Attack(target, Types::Bot);
    world.runFrames(1);
    EXPECT_TRUE(oneShots().empty());
    EXPECT_EQ(busyBalls(), 2);
}

TEST_F(BaseAttackTest, SideIsTheOneWhoseFirstGunIsNearer) {
    struct Case {
        bs::Vec3 target;
        BaseAttack::BoardsShip side;
    };
    // Straight ahead at z = 30 both first guns are sqrt(1 + 29 * 29), about 29.02, away, and the
    // tie goes to the left. Moving the target by 0.01 makes the sideways gap 0.99 on the right
    // against 1.01 on the left, enough to switch sides.
    for (Case c : {Case{{20.f, 0.f, 0.f}, BaseAttack::BoardsShip::Right},
                   Case{{-20.f, 0.f, 5.f}, BaseAttack::BoardsShip::Left},
                   Case{{0.f, 0.f, 30.f}, BaseAttack::BoardsShip::Left},
                   Case{{0.01f, 0.f, 30.f}, BaseAttack::BoardsShip::Right}}) {
        BaseAttack& a = attacker(1, 1);
        bs::GameObject& target = tagged("Target", Types::Bot, c.target);
        a.Target = &target;
        a.CheckBoard();
        EXPECT_EQ(a.BoardShip, c.side) << c.target.x << ", " << c.target.z;
        engine().destroy(a.gameObject());
        engine().destroy(target);
        world.runFrames(1);
    }
}

TEST_F(BaseAttackTest, ASideWithoutGunsLeavesTheChoiceToTheOther) {
    BaseAttack& a = attacker(0, 2);
    // The target lies to the left, where this ship has no guns, so both right guns must fire
    // across the ship.
    bs::GameObject& target = tagged("Target", Types::Bot, {-20.f, 0.f, 0.f});
    a.Target = &target;
    a.Attack(target, Types::Bot);
    EXPECT_EQ(a.BoardShip, BaseAttack::BoardsShip::Right);
    EXPECT_EQ(busyBalls(), 2);
}

TEST_F(BaseAttackTest, BallsAimAtTheTargetPlusTheDisplacement) {
    coreRecord->Scatter = 0.f;
    BaseAttack& a = attacker(1, 1);
    bs::GameObject& target = tagged("Target", Types::Bot, {20.f, 0.f, 3.f});
    a.Target = &target;
    a.DisplacementVector = {1.f, 0.f, -2.f};
    // The target is tagged Bot but the volley is given Player, so the check below can tell which
    // of the two the ball takes.
    a.Attack(target, Types::Player);
    ASSERT_TRUE(a.shipCore);
    // 20 + 1 = 21 across, one unit down from 0, and 3 - 2 = 1 along z. The exact comparison needs
    // the scatter of zero set above.
    EXPECT_EQ(a.shipCore->target, bs::Vec3(21.f, -1.f, 1.f));
    EXPECT_EQ(a.shipCore->typeTarget, Types::Player) << "the kind given to the volley";
    EXPECT_EQ(a.shipCore->Damage, 4);
    EXPECT_EQ(a.shipCore->startPosition, a.GunsRight.front()->transform().position());
}

}  // namespace
}  // namespace shiptest
