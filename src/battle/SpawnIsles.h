#pragma once

#include "battle/BaseSpawn.h"
#include "battle/IsleGrid.h"

// Fills the world with islands: ten at the start around the origin, clear of the two lanes along the
// world axes, and ten in every new block. No two islands of this spawner come closer than
// DISTANCE_BETWEEN_ISLES.
class SpawnIsles : public BaseSpawn {
public:
    // How a candidate is compared with the islands placed so far. Both give the same islands for the
    // same draws; the grid's cost does not grow with the world.
    enum class NeighbourSearch { Grid, Linear };

    int distanceToSpawn = 150;
    static constexpr int NUMBER_ISLES_IN_BLOCK = 10;
    static constexpr float DISTANCE_BETWEEN_ISLES = 30.f;
    // Draws allowed to one routine, for content where ten islands cannot fit; with the defaults a block
    // needs a few dozen.
    static constexpr int MAX_DRAWS = 100000;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void StartSpawn();
    bs::Routine SpawnIsle(int minDistance, bs::Vec3 vectorCenterPosition);
    void OnNewBlockPosition(bs::Vec3 newPosition);

    void setNeighbourSearch(NeighbourSearch search) { search_ = search; }
    NeighbourSearch neighbourSearch() const { return search_; }
    // True when the candidate keeps DISTANCE_BETWEEN_ISLES from every island in SpawnObjects.
    bool IsFarFromIsles(const bs::Vec3& candidate);

private:
    void syncGrid();

    NeighbourSearch search_ = NeighbourSearch::Grid;
    IsleGrid grid_{DISTANCE_BETWEEN_ISLES};
    // SpawnObjects entries already in the grid; the list only grows while the spawner runs.
    std::size_t gridded_ = 0;
};
