#pragma once

#include "battle/SpawnBots.h"
#include "platform/core/Component.h"
#include "platform/core/math.h"

// Plays the battle through the stick axes only, from what a player sees: the ships in the camera's view.
// It brings the nearest bot abeam at a middle distance (where the broadside fires), weaves so that aimed
// volleys fall behind, steers away from other bots closing in and from islands ahead.
class Autopilot : public bs::Component {
public:
    float preferredDistance = 32.f;
    float weaveDegrees = 18.f;
    float weavePeriod = 5.f;

    void update() override;
    void onDisable() override;

    // The heading the pilot wants, for tests.
    const bs::Vec3& desiredDirection() const { return desired_; }

private:
    bs::Vec3 desired_{0, 0, 1};
    float idleSeconds_ = 0.f;
    int exploreLeg_ = -1;
    bs::Vec3 exploreHeading_{0, 0, 1};
    bs::Ref<SpawnBots> spawner_;
    int spawnerSearchFrame_ = -1000;
};
