/*
 * Checks that the water surface follows the ship in x and z while its own height stays fixed. The
 * same scenario runs with world coordinates and with those of a turned and scaled parent, and both
 * must give the same world positions. It goes through three stages in order: no ship, the step
 * that finds one, and the steps that glide to it.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "battle/MoveWater.h"

namespace {

using bs::Vec3;

TEST(MoveWaterTest, GlidesAfterTheShipOnTheWaterPlaneKeepingItsHeight) {
    struct Case {
        const char* name;
        bool local;
        float parentTurn;
        float parentScale;
    } cases[] = {{"World", false, 0.f, 1.f}, {"ParentCoordinates", true, 90.f, 2.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        worldtest::resetBattle();
        // A world for each case keeps the ship of the first case from being found in the second.
        bs::test::TestWorld world;
        bs::GameObject& holder = world.create("Sea");
        // A turned and scaled parent: following in its coordinates must still reach the ship.
        holder.transform().setPosition(Vec3(100, 0, 0));
        holder.transform().setRotation(bs::math::euler(0.f, c.parentTurn, 0.f));
        holder.transform().setLocalScale(Vec3(c.parentScale));
        MoveWater* water = nullptr;
        bs::GameObject& surface = worldtest::build(
            "Surface",
            [&](bs::GameObject& go) {
                go.transform().setPosition(Vec3(100, -0.5f, 0));
                water = &go.addComponent<MoveWater>();
                water->isLocalTransform = c.local;
            },
            &holder.transform());
        // No ship yet: the surface stays.
        world.runSeconds(0.5f);
        EXPECT_EQ(surface.transform().position(), Vec3(100, -0.5f, 0));
        bs::GameObject& ship = world.create("Ship");
        ship.addComponent<TypeObject>();
        ship.transform().setPosition(Vec3(140, 3, 20));
        // The first step finds the ship, the next one moves a tenth of the way (0.02 s x 5).
        world.engine().runFrames(1, 0.02f);
        EXPECT_EQ(surface.transform().position(), Vec3(100, -0.5f, 0));
        world.engine().runFrames(1, 0.02f);
        // From (100, 0) to (140, 20) in x and z, a tenth is (104, 2). Turning and scaling keep the
        // ratios along a line, so the parent case lands on the same point.
        EXPECT_NEAR(surface.transform().position().x, 104.f, 1e-3f);
        EXPECT_NEAR(surface.transform().position().z, 2.f, 1e-3f);
        EXPECT_FLOAT_EQ(surface.transform().position().y, -0.5f);
        world.runSeconds(5.f);
        EXPECT_NEAR(surface.transform().position().x, 140.f, 1e-2f);
        EXPECT_NEAR(surface.transform().position().z, 20.f, 1e-2f);
        EXPECT_FLOAT_EQ(surface.transform().position().y, -0.5f);
    }
}

}  // namespace
