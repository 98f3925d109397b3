#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "battle/ParametrsAttack.h"
#include "battle/TypeObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

class ShipCore;
class ShotParticle;

// What the player's and the bots' guns share: the side choice and the volley of one side.
class BaseAttack : public bs::Component {
public:
    enum class BoardsShip : std::int32_t { Null = 0, Left = 1, Right = 2 };

    // A volley has left this ship's guns (at least one ball was launched); for observers such as the
    // battle report, which cannot tell from a pooled ball who fired it.
    using VolleyEventHandler = bs::Event<BaseAttack&>;
    static VolleyEventHandler OnVolley;

    TypeObject::Types TypeTarget = TypeObject::Types::Null;
    bs::Ref<bs::GameObject> Target;
    int Damage = 0;
    bs::AssetRef<::ParametrsAttack> ParametrsAttack;
    std::vector<bs::Ref<bs::GameObject>> GunsLeft;
    std::vector<bs::Ref<bs::GameObject>> GunsRight;
    float CurrentDistance = std::numeric_limits<float>::infinity();
    bs::Vec3 DisplacementVector{0.f};
    BoardsShip BoardShip = BoardsShip::Null;
    bs::Ref<ShipCore> shipCore;
    bs::Ref<ShotParticle> shotParticle;
    // The ship's own record of the volleys it fired (not an authored field).
    int volleysFired = 0;

    void fields(bs::FieldVisitor& v) override;

    void CheckBoard();
    void Attack(bs::GameObject& target, TypeObject::Types typeTarget);
    void SpawnShipCore(const std::vector<bs::Ref<bs::GameObject>>& guns, bs::GameObject& target,
                       TypeObject::Types typeTarget);

private:
    int ballsLaunched_ = 0;
};

template <>
struct bs::EnumNames<BaseAttack::BoardsShip> {
    static constexpr bs::EnumName list[] = {{"Null", 0}, {"Left", 1}, {"Right", 2}};
};
