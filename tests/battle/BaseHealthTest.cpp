/*
 * Follows a ship's health from its start value through hits to its death, together with the bar
 * that shows it. The fixture listens to the static BaseHealth::OnDie for as long as a test lives,
 * so deaths can be counted and the ship's state at that moment seen. Hits go either straight to
 * the component or through ToDamage, which takes the ship and so can still be called once the
 * component is gone. Bars appear only in tests that build a bar pool, and only after game time has
 * run.
 */
#include "battle/BaseHealth.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "battle/InterfaceCharacter.h"
#include "battle/PoolInterfaceCharacter.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace shiptest {
namespace {

// Keeps the deaths in the order they are raised. An entry of healthSeen is 1 if the ship still had
// its health component during the event and 0 if it was already removed, which fixes the order of
// the two steps.
struct DeathLog {
    std::vector<bs::GameObject*> dead;
    std::vector<int> healthSeen;
    void on(bs::GameObject& ship) {
        dead.push_back(&ship);
        healthSeen.push_back(ship.getComponent<BaseHealth>() ? 1 : 0);
    }
};

class BaseHealthTest : public ShipWorld {
protected:
    BaseHealthTest() { BaseHealth::OnDie.subscribe(&deaths, &DeathLog::on); }
    // OnDie outlives the fixture and was given the address of its log, so without this a death in
    // a later test would call into a destroyed object.
    ~BaseHealthTest() override { BaseHealth::OnDie.unsubscribe(&deaths, &DeathLog::on); }

    // These ships neither steer nor fire, so their health changes only through the test's own
    // hits.
    bs::GameObject& bot(const std::string& name = "Bot", bs::Vec3 at = {0.f, 0.f, 0.f}) {
        return botShip(at, 0.f, Parts{true, false, false, true}, name);
    }
    bs::GameObject& player() { return playerShip({0.f, 0.f, 0.f}, 0.f, Parts{true, false, false, true}); }
    // The content's bar pool under a canvas.
    PoolInterfaceCharacter& barPool() {
        bs::GameObject& canvas = held("Canvas", {0.f, 0.f, 0.f});
        canvas.addComponent<bs::Canvas>();
        PoolInterfaceCharacter& pool = canvas.addComponent<PoolInterfaceCharacter>();
        pool.parent = &canvas;
        pool.template_ = bs::AssetDatabase::instance().templateRoot("HealthBar");
        finish(canvas);
        return pool;
    }
    // Gives -1 when there is no health or no bar, a value no share of health can be. A sunk ship
    // has lost its health component, so it reads -1 too.
    static float bar(bs::GameObject& ship) {
        BaseHealth* h = ship.getComponent<BaseHealth>();
        return h && h->interfaceCharacter ? h->interfaceCharacter->sliderHealth->value() : -1.f;
    }
    DeathLog deaths;
};

TEST_F(BaseHealthTest, TenHitsOfTenSinkAHundredHealthBotOnTheTenthWithOneEvent) {
    bs::GameObject& b = bot();
    BotHealth* h = b.getComponent<BotHealth>();
    EXPECT_EQ(h->MaxHealth, 100);
    EXPECT_EQ(h->myTypeObject, Types::Bot);
    for (int i = 1; i <= 9; ++i) {
        BaseHealth::ToDamage(b, 10);
        EXPECT_EQ(h->CurrentHealth, 100 - 10 * i);
    }
    EXPECT_TRUE(deaths.dead.empty());
    h->TakeDamage(10);
    EXPECT_EQ(h->CurrentHealth, 0);
    EXPECT_EQ(deaths.dead, std::vector<bs::GameObject*>{&b});
    EXPECT_EQ(deaths.healthSeen, std::vector<int>{0}) << "the health is gone when the event is raised";
    EXPECT_EQ(b.getComponent<BaseHealth>(), nullptr);
    // ToDamage rather than TakeDamage, because the ship is asked for its health again and has none
    // by now.
    BaseHealth::ToDamage(b, 10);
    EXPECT_EQ(deaths.dead.size(), 1u) << "a dead ship takes no more damage";
    EXPECT_TRUE(b.alive()) << "the wreck stays in the scene";
}

TEST_F(BaseHealthTest, OverkillGoesBelowZeroAndStillRaisesOnce) {
    bs::GameObject& b = bot();
    BotHealth* h = b.getComponent<BotHealth>();
    h->MaxHealth = h->CurrentHealth = 5;
    h->TakeDamage(10);
    // 5 - 10 = -5: the health is not cut off at zero, so code that shows it must cope with
    // negative values.
    EXPECT_EQ(h->CurrentHealth, -5);
    BaseHealth::ToDamage(b, 10);
    BaseHealth::ToDamage(b, 10);
    EXPECT_EQ(deaths.dead.size(), 1u);
}

TEST_F(BaseHealthTest, DamageToObjectsWithoutHealthIsIgnored) {
    bs::GameObject& isle = tagged("Isle", Types::Isle, {0.f, 0.f, 0.f});
    BaseHealth::ToDamage(isle, 50);
    EXPECT_TRUE(deaths.dead.empty());
}

TEST_F(BaseHealthTest, PlayerHealthGrowsWithTheLevel) {
    // Each level adds the percentage of the start health of 100, without compounding: level 3 at
    // 20 percent gives 100 + 3 * 20 = 160. The largest stored level counts as 9999, so 100 + 9999
    // * 20 = 200080, and -10 counts as 0.
    struct Case {
        int level, percent, health;
    };
    // A stored level outside 0 to 9999 reads as the nearest end: never a ship with negative health.
    for (Case c : {Case{0, 20, 100}, Case{2, 20, 140}, Case{3, 20, 160}, Case{1, 15, 115}, Case{3, 7, 121},
                   Case{-10, 20, 100}, Case{2147483647, 20, 200080}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", percent " << c.percent);
        setLevel(c.level);
        // Level and percentage must be set before the ship is made, since its health is already
        // worked out when player() returns.
        playerRecord->PercentUpgrade = c.percent;
        bs::GameObject& p = player();
        PlayerHealth* h = p.getComponent<PlayerHealth>();
        EXPECT_EQ(h->MaxHealth, c.health);
        EXPECT_EQ(h->CurrentHealth, c.health);
        EXPECT_EQ(h->ValueUpgrade(), c.health - 100);
        EXPECT_EQ(h->myTypeObject, Types::Player);
        engine().destroy(p);
        world.runFrames(1);
    }
}

TEST_F(BaseHealthTest, BotsKeepTheirStartHealthWhateverTheLevel) {
    setLevel(9);
    botRecord->StartHealth = 70;
    bs::GameObject& b = bot();
    EXPECT_EQ(b.getComponent<BotHealth>()->MaxHealth, 70);
    EXPECT_EQ(b.getComponent<BotHealth>()->CurrentHealth, 70);
}

TEST_F(BaseHealthTest, ShipsGetABarATenthOfASecondAfterCreationAndItShowsTheShare) {
    barPool();
    setLevel(2);
    bs::GameObject& p = player();
    PlayerHealth* h = p.getComponent<PlayerHealth>();
    // The two runs lie on either side of the tenth of a second: 0.06 s is too early, 0.14 s in all
    // is enough.
    world.runSeconds(0.06f);
    EXPECT_FALSE(h->interfaceCharacter);
    world.runSeconds(0.08f);
    ASSERT_TRUE(h->interfaceCharacter);
    EXPECT_EQ(h->interfaceCharacter->gameObject().name(), "Interface_Player");
    EXPECT_FLOAT_EQ(bar(p), 1.f);
    h->TakeDamage(35);
    // Level 2 gives 140 health, and (140 - 35) / 140 = 0.75.
    EXPECT_FLOAT_EQ(bar(p), 0.75f);
    // Kept because the next hit sinks the ship, after which bar() can no longer reach the bar
    // through it.
    InterfaceCharacter* shown = h->interfaceCharacter.get();
    h->TakeDamage(200);
    EXPECT_FLOAT_EQ(shown->sliderHealth->value(), 0.f) << "negative health shows an empty bar";
    EXPECT_FALSE(shown->gameObject().activeSelf()) << "and the bar goes with the ship";
}

TEST_F(BaseHealthTest, AShipHitBeforeItsBarArrivesShowsFullUntilTheNextHit) {
    bs::GameObject& b = bot();
    BotHealth* h = b.getComponent<BotHealth>();
    world.runSeconds(0.5f);
    h->TakeDamage(30);
    EXPECT_EQ(h->CurrentHealth, 70);
    // The ship has waited half a second with no pool to ask, yet still gets its bar soon after one
    // appears, so its routine must keep trying.
    barPool();
    world.runSeconds(0.12f);
    ASSERT_TRUE(h->interfaceCharacter);
    // Attaching the bar does not carry over the 70 health left. The next hit writes the true
    // share, 60 / 100 = 0.6.
    EXPECT_FLOAT_EQ(bar(b), 1.f);
    h->TakeDamage(10);
    EXPECT_FLOAT_EQ(bar(b), 0.6f);
}

TEST_F(BaseHealthTest, WithoutABarPoolShipsStillTakeDamageAndDie) {
    bs::GameObject& b = bot();
    world.runSeconds(1.f);
    EXPECT_FALSE(b.getComponent<BotHealth>()->interfaceCharacter);
    BaseHealth::ToDamage(b, 100);
    EXPECT_EQ(deaths.dead, std::vector<bs::GameObject*>{&b});
}

TEST_F(BaseHealthTest, BarRoutineWaitsInGameTime) {
    bs::GameObject& b = bot();
    // Paused before the pool exists, so the bar cannot slip in first and only the halted wait
    // keeps it away.
    StateGame::ChangeState(StateGame::Stats::Pause);
    barPool();
    world.runSeconds(1.f);
    EXPECT_FALSE(b.getComponent<BotHealth>()->interfaceCharacter) << "the bar routine waits in game time";
}

}  // namespace
}  // namespace shiptest
