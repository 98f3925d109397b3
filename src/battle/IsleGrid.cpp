/*
 * Answers whether a new island would stand too close to those already placed. add files each
 * island under the key of its cell, and isFarFromAll looks through the nine cells around the
 * candidate, leaving the final word to the real distance in keeps. Positions without a cell take a
 * slower path that compares everything, and the linear versions answer the same question from
 * plain lists.
 */
#include "battle/IsleGrid.h"

#include <algorithm>
#include <cmath>

namespace {
// Height is left out because cells are built from x and z alone.
bool finite(const bs::Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.z);
}
}  // namespace

// The margin over the least distance keeps rounding in the cell arithmetic from ever putting a near
// island two cells away.
IsleGrid::IsleGrid(float minDistance)
    : minDistance_(minDistance), cellSize_(std::max(minDistance * 1.25f, 1.f)) {}

void IsleGrid::add(const bs::Vec3& position, const bs::GameObject* isle) {
    Entry e{position, isle ? bs::Ref<bs::GameObject>(isle) : bs::Ref<bs::GameObject>()};
    if (finite(position))
        cells_[key(cellOf(position.x), cellOf(position.z))].push_back(std::move(e));
    else
        unplaced_.push_back(std::move(e));
    ++count_;
}

void IsleGrid::clear() {
    cells_.clear();
    unplaced_.clear();
    count_ = 0;
}

bool IsleGrid::keeps(const Entry& e, const bs::Vec3& candidate) const {
    // A reference that was never set marks an entry known by position only, which still counts;
    // one that was set but whose object is gone no longer blocks the candidate.
    if (!e.isle.unset() && !e.isle) return true;
    // Written as a negated "less than" so that a NaN distance counts as far enough, just as in the
    // linear versions.
    return !(bs::math::distance(e.position, candidate) < minDistance_);
}

bool IsleGrid::isFarFromAll(const bs::Vec3& candidate) const {
    for (const Entry& e : unplaced_)
        if (!keeps(e, candidate)) return false;
    // A candidate that is not finite has no cell of its own, so every bucket is searched.
    if (!finite(candidate)) {
        for (const auto& [k, list] : cells_)
            for (const Entry& e : list)
                if (!keeps(e, candidate)) return false;
        return true;
    }
    const std::int64_t cx = cellOf(candidate.x);
    const std::int64_t cz = cellOf(candidate.z);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
            auto it = cells_.find(key(cx + dx, cz + dz));
            if (it == cells_.end()) continue;
            for (const Entry& e : it->second)
                if (!keeps(e, candidate)) return false;
        }
    }
    return true;
}

bool IsleGrid::isFarFromAllLinear(const std::vector<bs::Ref<bs::GameObject>>& isles,
                                  const bs::Vec3& candidate, float minDistance) {
    for (const auto& isle : isles) {
        if (!isle) continue;
        if (bs::math::distance(isle->transform().position(), candidate) < minDistance) return false;
    }
    return true;
}

bool IsleGrid::isFarFromAllLinear(const std::vector<bs::Vec3>& positions, const bs::Vec3& candidate,
                                  float minDistance) {
    for (const bs::Vec3& p : positions)
        if (bs::math::distance(p, candidate) < minDistance) return false;
    return true;
}

// Far-out cells are clamped together: islands there share a cell and are compared by their distance.
std::int64_t IsleGrid::cellOf(float v) const {
    constexpr double kLimit = 1e15;
    // With a least distance of 100 the cell is 125 wide, and floor puts -10 in cell -1; truncation
    // would put it in cell 0 together with +10.
    const double q = std::floor(static_cast<double>(v) / static_cast<double>(cellSize_));
    return static_cast<std::int64_t>(std::clamp(q, -kLimit, kLimit));
}

std::uint64_t IsleGrid::key(std::int64_t cx, std::int64_t cz) {
    // The mask stops a negative cz from spreading its sign bits over cx: cells 1 and -1 give
    // 0x1ffffffff. Far cells that share a key only add entries to compare, since the distance
    // still decides.
    return (static_cast<std::uint64_t>(cx) << 32) ^ (static_cast<std::uint64_t>(cz) & 0xffffffffu);
}
