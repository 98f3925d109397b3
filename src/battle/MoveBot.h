/*
 * Declares the steering state shared by a timed routine and the physics step: the routine picks
 * the state and the angle, the step moves the ship by them, and the death handler sets the final
 * state.
 */
#pragma once

#include <cstdint>

#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {
class Rigidbody;
}

// A bot's steering: sails at the player, swings a broadside towards it once in range, sinks when dead.
class MoveBot : public bs::Component {
public:
    enum class StatesBot : std::int32_t { Move = 0, Attack = 1, Die = 2 };

    bs::Ref<bs::GameObject> player;
    bs::AssetRef<ParametrsBot> parametrsBot;
    bs::AssetRef<ParametrsAttack> parametrsAttack;
    bs::Ref<bs::Rigidbody> myRig;
    bs::Vec3 directionMove{0.f};
    bs::Vec3 directionLookAt{0.f};
    StatesBot stateBot = StatesBot::Move;
    // Degrees about the up axis, added to the direction to the player: 0 points the bow at it, 90
    // or -90 a side.
    float currentAngleLookAt = 0;
    // Refreshed only by CheckDistance, so it can lag behind by one check delay.
    float distanceToPlayer = 0;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    void Init();
    void OnDie(bs::GameObject& object);
    bs::Routine CheckDistance();

private:
    void push();
    void turn();
    void sink();
};

// Repeats the names and numbers of StatesBot by hand, so a new state needs an entry here too.
template <>
struct bs::EnumNames<MoveBot::StatesBot> {
    static constexpr bs::EnumName list[] = {{"Move", 0}, {"Attack", 1}, {"Die", 2}};
};
