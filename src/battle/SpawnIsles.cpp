/*
 * Places islands in blocks, one SpawnIsle routine for each block: the first from awake, the others
 * when TriggerSpawnIsle announces a position. A routine draws random candidates and spawns those
 * that IsFarFromIsles accepts. That test asks a grid, which syncGrid brings up to date from
 * SpawnObjects, or scans the whole list in Linear mode.
 */
#include "battle/SpawnIsles.h"

#include <sstream>

#include "battle/TriggerSpawnIsle.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

void SpawnIsles::fields(bs::FieldVisitor& v) {
    BaseSpawn::fields(v);
    v.field("distanceToSpawn", distanceToSpawn);
}

void SpawnIsles::awake() {
    StartSpawn();
}

void SpawnIsles::onEnable() {
    TriggerSpawnIsle::OnNewBlockPosition.subscribe(this, &SpawnIsles::OnNewBlockPosition);
}

void SpawnIsles::onDisable() {
    TriggerSpawnIsle::OnNewBlockPosition.unsubscribe(this, &SpawnIsles::OnNewBlockPosition);
}

void SpawnIsles::StartSpawn() {
    // The minimum distance of 15 keeps the starting lanes clear; later blocks pass 0 and have no
    // such gap.
    startRoutine(SpawnIsle(15, bs::Vec3(0.f)));
}

void SpawnIsles::OnNewBlockPosition(bs::Vec3 newPosition) {
    startRoutine(SpawnIsle(0, newPosition));
}

void SpawnIsles::syncGrid() {
    // Only this spawner appends to the list; anything else that changed it means starting over.
    if (gridded_ > SpawnObjects.size()) {
        grid_.clear();
        gridded_ = 0;
    }
    // Adds only the entries not seen yet: with 10 in the grid and 12 in the list, entries 10 and
    // 11 go in. An empty reference is skipped but still counted.
    for (; gridded_ < SpawnObjects.size(); ++gridded_)
        if (const bs::GameObject* isle = SpawnObjects[gridded_].get())
            grid_.add(isle->transform().position(), isle);
}

bool SpawnIsles::IsFarFromIsles(const bs::Vec3& candidate) {
    if (search_ == NeighbourSearch::Linear)
        return IsleGrid::isFarFromAllLinear(SpawnObjects, candidate, DISTANCE_BETWEEN_ISLES);
    // Must come before the query, or an island placed a moment ago in the same loop would be
    // missed and the next could land too close.
    syncGrid();
    return grid_.isFarFromAll(candidate);
}

bs::Routine SpawnIsles::SpawnIsle(int minDistance, bs::Vec3 vectorCenterPosition) {
    int placed = 0;
    int draws = 0;
    bs::Vec3 center = vectorCenterPosition;
    while (placed < NUMBER_ISLES_IN_BLOCK) {
        // Rejected candidates count as draws too, so the loop ends even when nothing fits. Islands
        // placed up to then stay.
        if (draws == MAX_DRAWS) {
            std::ostringstream line;
            line << "SpawnIsles: only " << placed << " of " << NUMBER_ISLES_IN_BLOCK
                 << " islands fit around (" << vectorCenterPosition.x << ", " << vectorCenterPosition.z
                 << ") after " << MAX_DRAWS << " draws";
            bs::Log::warning(line.str());
            break;
        }
        const bs::Vec3 candidate = RandomPosition(minDistance, distanceToSpawn, center);
        ++draws;
        // Only the first candidate of a routine takes the centre's height.
        center.y = 0.f;
        if (!IsFarFromIsles(candidate)) continue;
        // Without a template nothing can ever be placed (Spawn has said so).
        if (!Spawn(candidate, "Isle", true)) break;
        ++placed;
    }
    // The only suspension point comes after the loop, so the whole block is laid in one go.
    co_await bs::Wait::nextFrame();
}
