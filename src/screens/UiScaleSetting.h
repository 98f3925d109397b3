#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"

// Applies the player's interface scale to the canvas scaler on the same object. A scaler that fits a
// reference resolution grows by the factor when the reference shrinks by it (the blend of the width and
// height ratios moves by the same factor), one with a constant pixel size through its scale factor; the
// scaler itself is left as it computes.
class UiScaleSetting : public bs::Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Puts the scaler at its authored layout times the stored scale.
    void apply();

private:
    bool captured_ = false;
    bs::Vec2 referenceResolution_{0.f};
    float scaleFactor_ = 1.f;
};
