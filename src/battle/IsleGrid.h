#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

// The islands placed so far, bucketed by square cells of the water plane. A cell is wider than the least
// distance between islands, so every island closer than that to a candidate lies in the candidate's own
// cell or one of the eight around it: the answer is the one a comparison with every island gives, at a
// cost that does not grow with the world.
class IsleGrid {
public:
    explicit IsleGrid(float minDistance);

    // Records an island at its position now (islands do not move). An island given as an object is
    // skipped once that object is gone, as the comparison with the spawner's list skips it.
    void add(const bs::Vec3& position, const bs::GameObject* isle = nullptr);
    void clear();
    std::size_t size() const { return count_; }
    float minDistance() const { return minDistance_; }

    // True when the candidate is at least minDistance from every recorded island.
    bool isFarFromAll(const bs::Vec3& candidate) const;

    // The same question answered by comparing with every island of the list.
    static bool isFarFromAllLinear(const std::vector<bs::Ref<bs::GameObject>>& isles,
                                   const bs::Vec3& candidate, float minDistance);
    static bool isFarFromAllLinear(const std::vector<bs::Vec3>& positions, const bs::Vec3& candidate,
                                   float minDistance);

private:
    struct Entry {
        bs::Vec3 position;
        bs::Ref<bs::GameObject> isle;
    };
    bool keeps(const Entry& e, const bs::Vec3& candidate) const;
    std::int64_t cellOf(float v) const;
    static std::uint64_t key(std::int64_t cx, std::int64_t cz);

    float minDistance_;
    float cellSize_;
    std::size_t count_ = 0;
    std::unordered_map<std::uint64_t, std::vector<Entry>> cells_;
    // Islands at a position that is not a finite number are compared with every candidate.
    std::vector<Entry> unplaced_;
};
