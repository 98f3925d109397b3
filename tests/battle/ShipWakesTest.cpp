/*
 * Loads the real game scene and checks the trails that ships leave on the water. After the battle
 * has settled, spawning and attacks are switched off so that ships change only when a test acts.
 * The tests then steer through input overrides or destroy a ship, and watch the trail's points
 * appear, age and vanish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/BaseAttack.h"
#include "battle/BaseHealth.h"
#include "battle/ShipWakes.h"
#include "platform/input/Input.h"
#include "platform/render/TrailRenderer.h"
#include "services/PrefsHelper.h"

namespace {

class Wakes : public ::testing::Test {
protected:
    Wakes() { worldtest::resetBattle(); }
    // The overrides are global, so one left behind would steer the ship in later tests.
    ~Wakes() override { bs::Input::clearAxisOverrides(); }

    void startBattle() {
        PrefsHelper::SetInt("CurrentLevel", 1);
        ASSERT_TRUE(world.loadScene("Game"));
        world.runSeconds(1.f);
        // By now the first second has put the starting ships in place. Stopping the spawners and
        // the guns afterwards keeps their number fixed.
        world.find("Spawners")->setActive(false);
        for (BaseAttack* a : world.engine().findObjectsOfType<BaseAttack>()) a->setEnabled(false);
        wakes = world.engine().findObjectOfType<ShipWakes>();
        ASSERT_NE(wakes, nullptr);
        world.runFrames(2);
        ship = FindPlayer::Find();
        ASSERT_NE(ship, nullptr);
    }
    // Looked up afresh on each call, and null as long as the ship has no wake, so waiting
    // conditions test the pointer first.
    bs::TrailRenderer* trail() {
        bs::GameObject* w = wakes->wakeOf(ship->gameObject());
        return w ? w->getComponent<bs::TrailRenderer>() : nullptr;
    }
    void steer(float vertical) { bs::Input::setAxisOverride("Vertical", vertical); }

    bs::test::TestWorld world;
    ShipWakes* wakes = nullptr;
    bs::Transform* ship = nullptr;
};

TEST_F(Wakes, AMovingShipLeavesAWakeBehindItThatFadesWhenItStops) {
    startBattle();
    steer(0.f);
    ASSERT_TRUE(world.runUntil([&] { return trail() && !trail()->emitting; }, 10.f)) << "the ship never came to rest";
    // The old points have to fade first, so that those counted later come from the run that
    // follows.
    ASSERT_TRUE(world.runUntil([&] { return trail()->positionCount() == 0; }, 5.f));

    steer(1.f);
    world.runSeconds(3.f);
    bs::TrailRenderer* t = trail();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->emitting);
    ASSERT_GT(t->positionCount(), 5);
    // Every point of the wake lies behind the ship, on the water.
    const bs::Vec3 at = ship->position();
    const bs::Vec3 ahead = ship->forward();
    for (const bs::TrailRenderer::Point& p : t->points()) {
        const bs::Vec3 d = p.position - at;
        // This is the dot product with the heading in the water plane, and a negative value means
        // behind the ship.
        EXPECT_LT(d.x * ahead.x + d.z * ahead.z, 0.f);
        EXPECT_NEAR(p.position.y, wakes->waterLevel, 1e-3f);
    }

    steer(0.f);
    ASSERT_TRUE(world.runUntil([&] { return !t->emitting; }, 10.f)) << "still laying a wake at rest";
    const int left = t->positionCount();
    EXPECT_GT(left, 0) << "the wake is still there as the ship comes to rest";
    // A point lasts as long as the trail's time, so one second more is enough for the newest to
    // go.
    ASSERT_TRUE(world.runUntil([&] { return t->positionCount() == 0; }, t->time + 1.f)) << "the wake never faded";
}

TEST_F(Wakes, EveryShipGetsItsOwnWakeAndASunkShipsWakeGoesOnceFaded) {
    startBattle();
    std::vector<BaseHealth*> ships = world.engine().findObjectsOfType<BaseHealth>();
    ASSERT_GE(ships.size(), 2u);
    for (BaseHealth* s : ships) EXPECT_NE(wakes->wakeOf(s->gameObject()), nullptr) << s->gameObject().name();
    BaseHealth* bot = nullptr;
    for (BaseHealth* s : ships)
        if (&s->transform() != ship) bot = s;
    ASSERT_NE(bot, nullptr);
    // The name is copied before the ship is destroyed, because the wake can no longer be looked up
    // through its ship afterwards.
    const std::string wakeName = wakes->wakeOf(bot->gameObject())->name();
    bs::destroy(bot->gameObject());
    world.runFrames(1);
    EXPECT_TRUE(world.runUntil([&] { return world.find("World/Wakes/" + wakeName) == nullptr; }, 5.f));
}

}  // namespace
