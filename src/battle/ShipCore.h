#pragma once

#include <cstdint>

#include "battle/ParametrsShipCore.h"
#include "battle/TypeObject.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

// A cannon-ball: moved along a computed arc in physics time rather than flown by physics. Its trigger
// deals the damage to the first ship of the kind it was fired at.
class ShipCore : public bs::Component {
public:
    enum class TypeMove : std::int32_t { MoveToTarget = 0, MoveDown = 1 };

    bool IsFree = true;
    TypeObject::Types typeTarget = TypeObject::Types::Null;
    int Damage = 1;
    bs::Vec3 target{0.f};
    bs::Vec3 startPosition{0.f};
    float deltaTime = 0;
    bs::Ref<bs::GameObject> trail;
    bs::AssetRef<ParametrsShipCore> parametrsShipCore;
    TypeMove typeMove = TypeMove::MoveToTarget;

    void fields(bs::FieldVisitor& v) override;
    void fixedUpdate() override;
    void onTriggerEnter(bs::Collider& other) override;

    void Active(const bs::Vec3& startPosition, const bs::Vec3& endPosition, int damage,
                TypeObject::Types typeTarget);
    void Deactive();
    void AddRandomPosition();
    // A point of the arc from start to end whose apex lies `height` above the straight line.
    static bs::Vec3 SampleParabola(const bs::Vec3& start, const bs::Vec3& end, float height, float t);
    void ToDamage(bs::Collider& other);

private:
    // The arc's unit up direction (for ends at different heights) and a point of the arc with it.
    static bs::Vec3 ArcUp(const bs::Vec3& start, const bs::Vec3& end);
    static bs::Vec3 ArcPoint(const bs::Vec3& start, const bs::Vec3& end, const bs::Vec3& up, float height, float t);
    void setTrail(bool on);

    bs::Vec3 arcStart_{0.f};
    bs::Vec3 arcEnd_{0.f};
    bs::Vec3 arcUp_{0.f};
    bool arcUpKnown_ = false;
};

template <>
struct bs::EnumNames<ShipCore::TypeMove> {
    static constexpr bs::EnumName list[] = {{"MoveToTarget", 0}, {"MoveDown", 1}};
};
