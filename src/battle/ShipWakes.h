#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

class SpawnBots;

// Draws a wake behind every ship of the battle: each ship found (player or bot) gets a copy of
// `wakeTemplate` (a trail on the water) that follows its stern, `sternOffset` metres behind its centre.
// The trail lays points while the ship makes more than `minimumSpeed` metres per second and stops
// laying them otherwise, so a wake fades out behind a ship that stops; one whose ship has sunk fades the
// same way and is removed when it has gone.
class ShipWakes : public bs::Component {
public:
    bs::Ref<bs::GameObject> wakeTemplate;
    float sternOffset = 3.f;
    float waterLevel = 0.05f;
    float minimumSpeed = 0.5f;
    // A ship that moves farther than this in one frame was put somewhere else: its wake starts again.
    float jumpDistance = 10.f;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    // The wake following the ship, if it has one.
    bs::GameObject* wakeOf(const bs::GameObject& ship) const;

private:
    struct Wake {
        bs::Ref<bs::GameObject> ship;
        bs::Ref<bs::GameObject> wake;
        bs::Vec3 lastPosition{0.f};
    };
    void follow(Wake& w, float delta);
    void track(bs::GameObject& ship);

    std::vector<Wake> wakes_;
    // Ships come from the player finder and the bot spawner's list, not from walking the world, which
    // grows with every island laid.
    bs::Ref<SpawnBots> spawner_;
};
