#pragma once

#include <string>

// The ranges of the stored level entries and the arithmetic on them. Saves can be edited by hand, so a
// stored level outside its range reads as the nearest value inside it; the entry is written back with
// that value and one warning line says so. Goals, prices, damage and health computed from a level in
// range, with tuning values of any size, saturate at the integer limits instead of wrapping.
class LevelRange {
public:
    // "CurrentLevel" (the level played) and "PassedLevel" (levels won): 0 to MaxLevel.
    static constexpr int MaxLevel = 9999;
    // "LevelPlayer" (the upgrade level): 0 to MaxUpgradeLevel.
    static constexpr int MaxUpgradeLevel = 9999;

    static int ReadLevel(const std::string& key);
    static int ReadUpgradeLevel(const std::string& key);

    // The nearest int; NaN reads as 0.
    static int Saturate(long long value);
    static int Saturate(double value);

private:
    static int Read(const std::string& key, int max);
};
