#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"

// Applies the player's interface scale to the canvas scaler on the same object. A scaler that fits a
// reference resolution grows by the factor when the reference shrinks by it (the blend of the width and
// height ratios moves by the same factor), one with a constant pixel size through its scale factor; the
// scaler itself is left as it computes. A scale above 100 % grows the interface only as far as the canvas
// keeps `minimumCanvasSize` units (the largest panel it shows), so no panel or its close button is pushed
// off a small or narrow screen; it never falls below 100 % for that.
class UiScaleSetting : public bs::Component {
public:
    bs::Vec2 minimumCanvasSize{0.f, 0.f};

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The scale applied: `stored`, limited as above for a canvas of `standardUnits` at 100 %.
    static float effectiveScale(float stored, bs::Vec2 standardUnits, bs::Vec2 minimumCanvasSize);

    // Puts the scaler at its authored layout times the stored scale.
    void apply();

private:
    bool captured_ = false;
    bs::Vec2 referenceResolution_{0.f};
    float scaleFactor_ = 1.f;
    bs::Vec2 appliedFor_{-1.f, -1.f};
};
