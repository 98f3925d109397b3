/*
 * Checks how the device pixel scale, a static value shared by every CanvasScaler, multiplies
 * constant-size layouts, leaves screen-fitted ones alone and stays within 1 to 8 for unusable
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasScaler.h"

namespace bs {
namespace {

class DevicePixelScale : public ::testing::Test {
protected:
    // Restores the shared value so that a test run later does not inherit this one's scale.
    ~DevicePixelScale() override { CanvasScaler::setDevicePixelScale(1.f); }
};

TEST_F(DevicePixelScale, GrowsConstantLayoutsOnADenseScreenOnly) {
    CanvasScaler constant;
    constant.scaleFactor = 1.5f;
    CanvasScaler fitted;
    fitted.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    fitted.referenceResolution = {1280.f, 720.f};
    fitted.matchWidthOrHeight = 0.5f;
    CanvasScaler::setDevicePixelScale(2.f);
    // 1.5 × 2 = 3 here, while the fitted layout gets 2560 / 1280 = 1440 / 720 = 2 with no further
    // doubling.
    EXPECT_FLOAT_EQ(constant.scaleFactorFor({2560, 1440}), 3.f);
    // A layout fitted to the screen already follows its pixels.
    EXPECT_FLOAT_EQ(fitted.scaleFactorFor({2560, 1440}), 2.f);
}

TEST_F(DevicePixelScale, NonsenseFromTheWindowCountsAsAnOrdinaryScreen) {
    CanvasScaler constant;
    for (float bad : {0.f, -2.f, 0.5f, std::nanf(""), INFINITY}) {
        CanvasScaler::setDevicePixelScale(bad);
        EXPECT_GE(CanvasScaler::devicePixelScale(), 1.f) << bad;
        EXPECT_LE(CanvasScaler::devicePixelScale(), 8.f) << bad;
        EXPECT_TRUE(std::isfinite(constant.scaleFactorFor({800, 600})));
    }
    CanvasScaler::setDevicePixelScale(0.5f);
    EXPECT_FLOAT_EQ(CanvasScaler::devicePixelScale(), 1.f);
}

}  // namespace
}  // namespace bs
