/*
 * Grows a tiled sea by sailing ships onto block triggers and checks which neighbouring blocks
 * appear, in what order, and what the island and water spawners add for each. The fixture resets
 * the battle state and subscribes a recorder to the new-block event. A test then places blocks and
 * ships, runs a few frames so that contacts settle, teleports a ship and compares the recorded
 * centres. The event belongs to the class and not to a test, so each subscription has to be undone
 * before its recorder dies.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WorldTestSupport.h"
#include "battle/SpawnIsles.h"
#include "battle/SpawnWater.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/core/math.h"

namespace {

using bs::Vec3;
using Types = TypeObject::Types;

std::vector<Vec3> blockCentres() {
    std::vector<Vec3> out;
    for (TriggerSpawnIsle* t : bs::Engine::current().findObjectsOfType<TriggerSpawnIsle>())
        out.push_back(t->transform().position());
    return out;
}

// Records each new block's centre together with whether a block already stood there when it was raised.
struct BlockListener {
    std::vector<Vec3> centres;
    std::vector<bool> blockExisted;
    void on(Vec3 p) {
        centres.push_back(p);
        // The check has to run inside the callback: once the raise is over the block stands there,
        // and a later look could no longer tell which came first.
        blockExisted.push_back(!TriggerSpawnIsle::CheckCanSpawn(p));
    }
};

class TriggerSpawnIsleTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the reset already has the engine of `world`
    // to work with.
    TriggerSpawnIsleTest() {
        worldtest::resetBattle();
        TriggerSpawnIsle::OnNewBlockPosition.subscribe(&listener, &BlockListener::on);
    }
    // This body runs before the members are destroyed, so the recorder is still alive when it is
    // taken off the event. Left subscribed, it would be called in the next test through a dead
    // pointer.
    ~TriggerSpawnIsleTest() override {
        TriggerSpawnIsle::OnNewBlockPosition.unsubscribe(&listener, &BlockListener::on);
    }

    bs::GameObject& block(const Vec3& p, float side = 300.f) {
        bs::GameObject& b = bs::instantiate(worldtest::contentTemplate("WorldBlock"), p, bs::math::identity(),
                                            &blocks.transform());
        // The x and z scale is the side of the square and also the spacing of the neighbours, so a
        // block of side 120 lays its neighbours 120 away.
        b.transform().setLocalScale(Vec3(side, 1.f, side));
        b.setName("WorldBlock");
        b.getComponent<TriggerSpawnIsle>()->parent = &blocks;
        return b;
    }
    // Moves a ship by teleport and lets the physics report what it now touches.
    void moveTo(bs::GameObject& ship, const Vec3& p) {
        ship.transform().setPosition(p);
        world.runFrames(3);
    }

    bs::test::TestWorld world;
    BlockListener listener;
    // Must stay declared after `world`, which creates it; members are initialised in order of
    // declaration.
    bs::GameObject& blocks = world.create("Blocks");
};

TEST_F(TriggerSpawnIsleTest, ThePlayerEnteringABlockLaysItsEightNeighboursInOrder) {
    struct Case {
        const char* name;
        float side;
    } cases[] = {{"DefaultSide", 300.f}, {"SideIsTheBlocksOwnScale", 120.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place empties the records but keeps the object's address, which is what the
        // event was given.
        listener = {};
        // The centre is at x = 1000 for side 300 and at x = -1000 for side 120, and z = 50 keeps
        // it off the origin, so offsets must be taken from the block itself.
        const Vec3 o(1000.f * (c.side == 300.f ? 1 : -1), 0.f, 50.f);
        bs::GameObject& first = block(o, c.side);
        bs::GameObject& ship =
            worldtest::ship(std::string("Ship ") + c.name, Types::Player, o + Vec3(0, 0, 4000));
        world.runFrames(2);
        // The ship waits 4000 units off. An empty record here shows that a block lays nothing
        // merely by existing.
        ASSERT_TRUE(listener.centres.empty());
        moveTo(ship, o);
        const float s = c.side;
        // The four edge neighbours come first (z+, z-, x-, x+), then the four corners. With o =
        // (1000, 0, 50) and s = 300 the first centre is (1000, 0, 350) and the last is (1300, 0,
        // -250).
        const std::vector<Vec3> expected = {o + Vec3(0, 0, s),   o - Vec3(0, 0, s),  o + Vec3(-s, 0, 0),
                                            o + Vec3(s, 0, 0),   o + Vec3(-s, 0, s), o + Vec3(s, 0, s),
                                            o + Vec3(-s, 0, -s), o + Vec3(s, 0, -s)};
        EXPECT_EQ(listener.centres, expected);
        // Each event comes before its block exists.
        EXPECT_EQ(listener.blockExisted, std::vector<bool>(8, false));
        EXPECT_TRUE(first.getComponent<TriggerSpawnIsle>()->isUse);
        for (const Vec3& p : expected) {
            EXPECT_FALSE(TriggerSpawnIsle::CheckCanSpawn(p));
        }
        for (TriggerSpawnIsle* t : world.engine().findObjectsOfType<TriggerSpawnIsle>()) {
            EXPECT_TRUE(TypeObject::IsNeedType(t->gameObject(), Types::TriggetToSpawn));
            EXPECT_EQ(t->transform().parent(), &blocks.transform());
            EXPECT_EQ(t->gameObject().name(), "WorldBlock");
            EXPECT_FLOAT_EQ(t->transform().localScale().x, s);
        }
        // The next case checks the scale of every block it finds, so blocks of side 300 left over
        // from this one would fail it.
        bs::destroy(ship);
        for (TriggerSpawnIsle* t : world.engine().findObjectsOfType<TriggerSpawnIsle>())
            bs::destroy(t->gameObject());
        world.step();
    }
}

TEST_F(TriggerSpawnIsleTest, OnlyThePlayersFirstEntryCounts) {
    bs::GameObject& first = block(Vec3(0.f));
    bs::GameObject& bot = worldtest::ship("Bot", Types::Bot, Vec3(0, 0, 2000));
    bs::GameObject& ball = worldtest::ship("Untagged", Types::Null, Vec3(0, 0, 2100));
    // Without its TypeObject this is a body of no kind at all, a different case from the bot,
    // which has a kind that is not Player.
    bs::destroy(*ball.getComponent<TypeObject>());
    world.runFrames(2);
    moveTo(bot, Vec3(10, 0, 10));
    moveTo(ball, Vec3(-10, 0, 10));
    EXPECT_TRUE(listener.centres.empty());
    EXPECT_FALSE(first.getComponent<TriggerSpawnIsle>()->isUse);
    EXPECT_EQ(blockCentres().size(), 1u);

    bs::GameObject& ship = worldtest::ship("Ship", Types::Player, Vec3(0, 0, 3000));
    world.runFrames(2);
    moveTo(ship, Vec3(0, 0, 0));
    EXPECT_EQ(listener.centres.size(), 8u);
    // Out and back in: the block has laid its neighbours once and for all, even when one has gone since.
    moveTo(ship, Vec3(0, 0, 3000));
    // Takes one of the nine blocks away, so (0, 0, 300) is free again. If the block still lays
    // nothing on re-entry, that is because it is spent and not because its surroundings are full.
    for (TriggerSpawnIsle* t : world.engine().findObjectsOfType<TriggerSpawnIsle>())
        if (t->transform().position() == Vec3(0, 0, 300)) bs::destroy(t->gameObject());
    world.step();
    moveTo(ship, Vec3(0, 0, 0));
    EXPECT_EQ(listener.centres.size(), 8u);
    EXPECT_EQ(blockCentres().size(), 8u);
}

TEST_F(TriggerSpawnIsleTest, ABlockWhoseNeighboursAllExistLaysNothing) {
    block(Vec3(0.f));
    // Fills the 3 by 3 grid around the origin; the condition skips x = z = 0, where the first
    // block already stands.
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z)
            if (x || z) block(Vec3(300.f * x, 0.f, 300.f * z));
    bs::GameObject& ship = worldtest::ship("Ship", Types::Player, Vec3(0, 0, 5000));
    world.runFrames(2);
    moveTo(ship, Vec3(0.f));
    EXPECT_TRUE(listener.centres.empty());
    EXPECT_EQ(blockCentres().size(), 9u);
    // Sailing on into the next block lays only the three it lacks.
    moveTo(ship, Vec3(0, 0, 300));
    // The block at (0, 0, 300) already has five neighbours, two beside it at z = 300 and three at
    // z = 0. Only the row at z = 600 is free, and it is laid straight ahead first, then the
    // corners.
    const std::vector<Vec3> expected = {{0, 0, 600}, {-300, 0, 600}, {300, 0, 600}};
    EXPECT_EQ(listener.centres, expected);
}

TEST_F(TriggerSpawnIsleTest, EveryNewBlockGetsTenIslandsAndOneWaterTile) {
    bs::GameObject& isles = world.create("Isles");
    bs::GameObject& waters = world.create("Waters");
    SpawnIsles* si = nullptr;
    SpawnWater* sw = nullptr;
    // The spawners are set up before the first frame in which the ship can touch the block, so
    // they are in place for all eight events.
    worldtest::build("Spawners", [&](bs::GameObject& go) {
        si = &go.addComponent<SpawnIsles>();
        si->Templates = worldtest::contentTemplates({"Isle0", "Isle1", "Isle2", "Isle3"});
        si->Parent = &isles;
        sw = &go.addComponent<SpawnWater>();
        sw->Templates = worldtest::contentTemplates({"Water"});
        sw->Parent = &waters;
    });
    block(Vec3(0.f));
    bs::GameObject& ship = worldtest::ship("Ship", Types::Player, Vec3(0.f));
    world.runFrames(3);
    ASSERT_EQ(listener.centres.size(), 8u);
    // Eight new blocks account for 80 islands; the other ten come first in the list and belong to
    // none of the recorded centres.
    EXPECT_EQ(si->SpawnObjects.size(), 90u);
    ASSERT_EQ(sw->SpawnObjects.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const bs::GameObject& tile = *sw->SpawnObjects[i];
        EXPECT_EQ(tile.name(), "Water_" + std::to_string(i));
        EXPECT_EQ(tile.transform().position(), Vec3(listener.centres[i].x, 0.f, listener.centres[i].z));
        EXPECT_EQ(tile.transform().parent(), &waters.transform());
    }
    // The islands of block k lie within its square.
    for (std::size_t k = 0; k < 8; ++k) {
        // Skips those first ten: block 0 owns entries 10 to 19 and block 7 owns entries 80 to 89.
        for (std::size_t i = 10 + 10 * k; i < 20 + 10 * k; ++i) {
            const Vec3 p = si->SpawnObjects[i]->transform().position();
            // 150 is half of the side of 300, so an island may not reach the edge of a
            // neighbouring square with its centre.
            EXPECT_LT(std::abs(p.x - listener.centres[k].x), 150.f);
            EXPECT_LT(std::abs(p.z - listener.centres[k].z), 150.f);
        }
    }
    (void)ship;
}

}  // namespace
