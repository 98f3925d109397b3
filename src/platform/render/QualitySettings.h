#pragma once

#include <string>
#include <vector>

namespace bs {

// One entry of the quality table: the values a level brings with it when it becomes current.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 1;
    // 0 full texture resolution, 1 half, 2 quarter, ...
    int masterTextureLimit = 0;
};

// The graphics quality settings the renderer reads every frame: the table of named levels, the
// current level, and the values that level set (which may be changed on their own afterwards).
class QualitySettings {
public:
    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra", current "Ultra".
    static std::vector<QualityLevel> defaultLevels();

    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    // Replaces the table and makes its last level current; an empty table is refused (false).
    static bool setLevels(std::vector<QualityLevel> levels);

    static int getQualityLevel();
    // Makes the level current and applies its values. An index outside the table is clamped to it.
    // Without expensive changes the texture limit keeps its value until the next expensive change:
    // re-uploading every texture is what makes the change expensive.
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);

    static int masterTextureLimit();
    // Negative values count as 0.
    static void setMasterTextureLimit(int limit);
    static int pixelLightCount();
    static void setPixelLightCount(int count);

    // Grows by one with every change of a value, so a renderer can tell that it must look again.
    static unsigned revision();

    // The default table with its last level current (a new engine).
    static void reset();
};

}  // namespace bs
