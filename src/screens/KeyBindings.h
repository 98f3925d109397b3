#pragma once

#include "platform/core/Component.h"
#include "screens/ExtraSettings.h"

// Steers with the keys the player bound: each rebound key drives the "Horizontal" or "Vertical" axis
// through Input's virtual axes, smoothed as the standard keyboard axis is (towards the pressed direction
// at 3 units per second of real time, back to rest at 3, through rest at once on a reversal). Keys the
// standard controls already read are left to them, so with nothing rebound this writes nothing; an axis
// at rest is written once, so the on-screen stick keeps its own value.
class KeyBindings : public bs::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The axis value the bound keys give after `delta` seconds from `current`, pressing `target`.
    static float smooth(float current, float target, float delta);

private:
    void drive(int axis, float target, float delta);
    void readBindings();
    bool held(int action) const;

    // Per action, the rebound key; None where the standard key is bound.
    bs::KeyCode keys_[ExtraSettings::kActionCount] = {};

    float value_[2] = {0.f, 0.f};
    bool written_[2] = {false, false};
};
