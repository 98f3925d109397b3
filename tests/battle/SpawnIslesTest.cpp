/*
 * Checks how islands are laid out at the start and around each new block: ten to a block where
 * they fit, at least 30 apart. spawner() builds a SpawnIsles from the content's templates, and
 * raising TriggerSpawnIsle::OnNewBlockPosition makes an enabled one lay the next ten. The grid
 * search must give the same answers as the plain comparison with every island. That is tested on
 * whole voyages that start from equal random seeds, and on chosen points where the two could part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/SpawnIsles.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/core/Random.h"
#include "platform/core/math.h"

namespace {

using bs::Vec3;
using worldtest::build;

const std::vector<std::string> kIsles = {"Isle0", "Isle1", "Isle2", "Isle3"};

class SpawnIslesTest : public ::testing::Test {
protected:
    SpawnIslesTest() { worldtest::resetBattle(); }

    // With a distance of 150 the offsets from a centre stay below 150 on each axis, so a block is
    // 300 across. The start islands also keep at least 15 from both axes, which matters once the
    // distance is small.
    SpawnIsles& spawner(int distance = 150,
                        SpawnIsles::NeighbourSearch search = SpawnIsles::NeighbourSearch::Grid) {
        bs::GameObject& parent = world.create("Isles");
        SpawnIsles* s = nullptr;
        build("SpawnIsles", [&](bs::GameObject& go) {
            s = &go.addComponent<SpawnIsles>();
            s->Templates = worldtest::contentTemplates(kIsles);
            s->Parent = &parent;
            s->distanceToSpawn = distance;
            s->setNeighbourSearch(search);
        });
        return *s;
    }

    static std::vector<Vec3> positions(const SpawnIsles& s) {
        std::vector<Vec3> out;
        for (const auto& r : s.SpawnObjects) out.push_back(r->transform().position());
        return out;
    }

    bs::test::TestWorld world;
};

TEST_F(SpawnIslesTest, TheStartIslandsKeepClearOfTheAxesAndOfEachOther) {
    SpawnIsles& s = spawner();
    // The test runs no frame itself: the start islands are there as soon as spawner() returns.
    ASSERT_EQ(s.SpawnObjects.size(), 10u);
    EXPECT_EQ(s.Count, 10);
    bs::GameObject* parent = world.find("Isles");
    for (std::size_t i = 0; i < s.SpawnObjects.size(); ++i) {
        const bs::GameObject& isle = *s.SpawnObjects[i];
        SCOPED_TRACE(isle.name());
        EXPECT_EQ(isle.name(), "Isle_" + std::to_string(i));
        EXPECT_EQ(isle.transform().parent(), &parent->transform());
        EXPECT_TRUE(TypeObject::IsNeedType(isle, TypeObject::Types::Isle));
        const Vec3 p = isle.transform().position();
        EXPECT_GE(std::abs(p.x), 15.f);
        EXPECT_GE(std::abs(p.z), 15.f);
        EXPECT_LT(std::abs(p.x), 150.f);
        EXPECT_LT(std::abs(p.z), 150.f);
        EXPECT_FLOAT_EQ(p.y, 0.f);
        // Whole degrees about the vertical axis only.
        const Vec3 e = bs::math::eulerAngles(isle.transform().rotation());
        EXPECT_NEAR(e.x, 0.f, 1e-3f);
        EXPECT_NEAR(e.z, 0.f, 1e-3f);
        EXPECT_NEAR(e.y, std::round(e.y), 1e-2f);
        // Comparing only with earlier islands covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(bs::math::distance(p, s.SpawnObjects[j]->transform().position()), 30.f);
    }
}

TEST_F(SpawnIslesTest, OnlyTheFirstCandidateOfABlockTakesTheCentreHeight) {
    SpawnIsles& s = spawner();
    // Far from the start islands, so the first candidate cannot be refused.
    TriggerSpawnIsle::OnNewBlockPosition.raise(Vec3(5000.f, 7.f, 5000.f));
    // New islands are appended, so indices 0 to 9 are the start islands and 10 to 19 belong to the
    // block just raised. Index 10 is its first candidate.
    ASSERT_EQ(s.SpawnObjects.size(), 20u);
    EXPECT_FLOAT_EQ(s.SpawnObjects[10]->transform().position().y, 7.f);
    for (std::size_t i = 11; i < 20; ++i) EXPECT_FLOAT_EQ(s.SpawnObjects[i]->transform().position().y, 0.f);
    for (std::size_t i = 10; i < 20; ++i) {
        const Vec3 p = s.SpawnObjects[i]->transform().position();
        EXPECT_LT(std::abs(p.x - 5000.f), 150.f);
        EXPECT_LT(std::abs(p.z - 5000.f), 150.f);
    }
}

TEST_F(SpawnIslesTest, ADisabledSpawnerIgnoresNewBlocks) {
    SpawnIsles& s = spawner();
    s.setEnabled(false);
    TriggerSpawnIsle::OnNewBlockPosition.raise(Vec3(900.f, 0.f, 0.f));
    EXPECT_EQ(s.SpawnObjects.size(), 10u);
    // A block raised while the spawner was off is lost, not kept for later: the next raise brings
    // the count to 20, not 30.
    s.setEnabled(true);
    TriggerSpawnIsle::OnNewBlockPosition.raise(Vec3(900.f, 0.f, 0.f));
    EXPECT_EQ(s.SpawnObjects.size(), 20u);
}

TEST_F(SpawnIslesTest, ABlockTooSmallForTenIslandsGivesUpWithAWarning) {
    // Opened before the spawner is built, so that a warning written during the build is caught as
    // well.
    bs::test::LogCapture log;
    // With offsets of at most 15 the start islands can only take the four corners (+-15, +-15).
    SpawnIsles& s = spawner(10);
    world.step();
    // Neighbouring corners such as (15, 15) and (-15, 15) are exactly 30 apart, which is still
    // accepted. A fifth island would have to share a corner with one of the four, so it is
    // refused.
    EXPECT_EQ(s.SpawnObjects.size(), 4u);
    EXPECT_TRUE(log.contains("SpawnIsles: only 4 of 10 islands fit around (0, 0)"));
    for (const auto& isle : s.SpawnObjects) {
        EXPECT_FLOAT_EQ(std::abs(isle->transform().position().x), 15.f);
        EXPECT_FLOAT_EQ(std::abs(isle->transform().position().z), 15.f);
    }
}

// One battle: the start islands, then the ship visits the blocks of a 5 x 5 square one after another,
// which lays a 7 x 7 world with ten islands in every block.
struct Voyage {
    std::vector<Vec3> isles;
    // The generator's state after the last island. Two runs from one seed can only be expected to
    // match here if they made the same number of draws.
    bs::Random::State random;
};

// Plays one voyage in a world of its own and returns what the two searches are compared by. The
// search is the only thing that may differ between two calls with the same seed.
Voyage islesOfAVoyage(SpawnIsles::NeighbourSearch search, std::uint64_t seed) {
    worldtest::resetBattle();
    bs::test::TestWorld::Options options;
    options.seed = seed;
    bs::test::TestWorld world(options);
    bs::GameObject& parent = world.create("World");
    SpawnIsles* s = nullptr;
    build("SpawnIsles", [&](bs::GameObject& go) {
        s = &go.addComponent<SpawnIsles>();
        s->Templates = worldtest::contentTemplates(kIsles);
        s->Parent = &parent;
        s->setNeighbourSearch(search);
    });
    bs::GameObject& ship = worldtest::ship("Ship", TypeObject::Types::Player, Vec3(0.f));
    bs::instantiate(worldtest::contentTemplate("WorldBlock"), Vec3(0.f), bs::math::identity(),
                    &parent.transform());
    // Ring by ring, so that every block visited has been laid already.
    for (int ring = 0; ring <= 2; ++ring) {
        for (int x = -ring; x <= ring; ++x) {
            for (int z = -ring; z <= ring; ++z) {
                // Keeps only the edge of the square, as the inside was visited by smaller rings.
                // Ring 1 leaves 8 of 9 blocks and ring 2 leaves 16 of 25, which makes 1 + 8 + 16 =
                // 25 stops.
                if (std::max(std::abs(x), std::abs(z)) != ring) continue;
                ship.transform().setPosition(Vec3(300.f * x, 0.f, 300.f * z));
                // The ship is set down on each block instead of sailing there, so the world gets a
                // few frames to notice it and lay the neighbours before the next jump.
                world.runFrames(3);
            }
        }
    }
    // Positions are copied out as plain values because the world and its islands end with this
    // function.
    Voyage v;
    for (const auto& r : s->SpawnObjects) v.isles.push_back(r->transform().position());
    v.random = bs::Random::state();
    return v;
}

TEST(SpawnIslesSearch, TheGridAcceptsExactlyTheIslandsTheFullComparisonAccepts) {
    for (std::uint64_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        const Voyage g = islesOfAVoyage(SpawnIsles::NeighbourSearch::Grid, seed);
        const Voyage l = islesOfAVoyage(SpawnIsles::NeighbourSearch::Linear, seed);
        const std::vector<Vec3>& grid = g.isles;
        const std::vector<Vec3>& linear = l.isles;
        // 7 x 7 blocks with 10 islands each make 490, so no block gave up early.
        ASSERT_EQ(grid.size(), 490u);
        ASSERT_EQ(linear.size(), grid.size());
        for (std::size_t i = 0; i < grid.size(); ++i) {
            // Exact equality is meant: one candidate judged differently would shift the later
            // draws, and the islands after it would no longer match.
            ASSERT_EQ(grid[i], linear[i]) << "island " << i;
        }
        // The same number of draws was used, so the same candidates were refused.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(g.random.s[k], l.random.s[k]);
        // Islands of neighbouring blocks keep the distance too.
        for (std::size_t i = 0; i < grid.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_GE(bs::math::distance(grid[i], grid[j]), 30.f) << i << " and " << j;
    }
}

TEST(IsleGrid, AgreesWithTheFullComparisonAcrossCellsHeightsAndFarOut) {
    IsleGrid grid(30.f);
    const std::vector<Vec3> placed = {
        {0, 0, 0},         {37.5f, 0, 0}, {-37.49f, 0, 12}, {74.99f, 0, -74.99f},
        {1e12f, 0, 1e12f}, {-200, 40, 0}, {-0.01f, 0, 300}};
    for (const Vec3& p : placed) grid.add(p);
    // The limit itself counts as far: x = 67.5 is exactly 30 from the island at 37.5 and is
    // accepted, while 29.99 from the origin is refused. Height works alike: 10 is 30 below the
    // island at height 40, and 10.01 is only 29.99 below. The points at 1e12 try very large
    // coordinates; divided by 30 they give about 3.3e10, more than a 32-bit integer holds.
    struct Case {
        Vec3 candidate;
        bool far;
    } cases[] = {
        {{29.99f, 0, 0}, false},    {{36, 0, 0}, false},    // the second only by the next cell's island
        {{80, 0, -80}, false},      {{67.5f, 0, 0}, true},  // the first only by a diagonal cell's island
        {{-7.5f, 0, 12}, false},    {{0, 0, 120}, true},
        {{-200, 10, 0}, true},      {{-200, 10.01f, 0}, false},  // heights count
        {{29.98f, 0, 300}, false},  // the nearest island just across a cell edge on the other side
        {{1e12f, 0, 1e12f}, false}, {{1e12f, 0, 1.0001e12f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.candidate.x << ", " << c.candidate.y << ", " << c.candidate.z);
        // The plain comparison is checked against the table first, so a wrong expectation is not
        // mistaken for an error in the grid.
        EXPECT_EQ(IsleGrid::isFarFromAllLinear(placed, c.candidate, 30.f), c.far);
        EXPECT_EQ(grid.isFarFromAll(c.candidate), c.far);
    }
}

TEST_F(SpawnIslesTest, AnIslandThatIsGoneNoLongerKeepsOthersAway) {
    SpawnIsles& s = spawner();
    const Vec3 spot = s.SpawnObjects[3]->transform().position();
    const Vec3 candidate = spot + Vec3(1.f, 0.f, 0.f);
    // Nothing else may be near enough to refuse the candidate once the island is gone.
    std::vector<bs::Ref<bs::GameObject>> others = s.SpawnObjects;
    // Erases from a copy, so the spawner's own list still holds the island.
    others.erase(others.begin() + 3);
    // This has to be checked and not assumed: an island exactly 30 from the spot can be as near as
    // 29 to the candidate, which lies 1 further along x.
    ASSERT_TRUE(IsleGrid::isFarFromAllLinear(others, candidate, 30.f));
    EXPECT_FALSE(s.IsFarFromIsles(candidate));
    bs::destroy(*s.SpawnObjects[3]);
    // No frame runs after the destroy, so the island must stop counting at once.
    EXPECT_TRUE(s.IsFarFromIsles(candidate));
    // The linear search goes over the same islands in its own way and must pass over the destroyed
    // one too.
    s.setNeighbourSearch(SpawnIsles::NeighbourSearch::Linear);
    EXPECT_TRUE(s.IsFarFromIsles(candidate));
}

}  // namespace
