/*
 * Walks the static quality settings through their levels, checking the values each brings, the
 * clamping of out-of-range input and the replacement of the level list. The settings are shared
 * state, so the test resets them at both ends and its steps depend on one another.
 */
#include "platform/render/QualitySettings.h"

#include <gtest/gtest.h>

namespace bs {
namespace {

TEST(QualitySettingsTest, LevelsCarryTheirValuesAndIndicesAreClamped) {
    QualitySettings::reset();
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(QualitySettings::getQualityLevel(), 5);
    QualitySettings::setQualityLevel(0);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 0);
    QualitySettings::setQualityLevel(99);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 5);
    QualitySettings::setQualityLevel(-3);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    // Without expensive changes the texture limit waits.
    QualitySettings::setQualityLevel(3, false);
    // Still the 1 of level 0, while the light count below has already moved to level 3.
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 2);
    const unsigned before = QualitySettings::revision();
    QualitySettings::setMasterTextureLimit(-2);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    EXPECT_GT(QualitySettings::revision(), before);
    EXPECT_FALSE(QualitySettings::setLevels({}));
    EXPECT_TRUE(QualitySettings::setLevels({{"Only", 1, 2}}));
    // The list shrank to one entry while index 3 was selected, so the selection falls back to 0.
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    QualitySettings::reset();
}

}  // namespace
}  // namespace bs
