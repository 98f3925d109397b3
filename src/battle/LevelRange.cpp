/*
 * Reads stored levels through one shared routine that repairs values out of range, and narrows
 * wide numbers to int by clamping. Both public readers differ only in the maximum they pass on.
 */
#include "battle/LevelRange.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "services/PrefsHelper.h"

int LevelRange::ReadLevel(const std::string& key) {
    return Read(key, MaxLevel);
}

int LevelRange::ReadUpgradeLevel(const std::string& key) {
    return Read(key, MaxUpgradeLevel);
}

int LevelRange::Read(const std::string& key, int max) {
    const int stored = PrefsHelper::GetInt(key, 0);
    if (stored >= 0 && stored <= max) return stored;
    // With a maximum of 9999, a stored -3 becomes 0 and 12000 becomes 9999. Writing the result
    // back means the next read finds a valid value and logs nothing.
    const int sound = stored < 0 ? 0 : max;
    bs::Log::warning("LevelRange: the stored \"" + key + "\" " + std::to_string(stored) + " is outside 0 to " +
                     std::to_string(max) + "; it reads and is stored as " + std::to_string(sound));
    PrefsHelper::SetInt(key, sound);
    return sound;
}

int LevelRange::Saturate(long long value) {
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

int LevelRange::Saturate(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // The limits are powers of two (less one), so the comparisons with doubles are exact enough.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // The limits are tested before the cast because converting a double outside int's range is
    // undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
