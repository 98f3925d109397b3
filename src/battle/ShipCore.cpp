/*
 * Flies a cannon-ball from gun to aim point in fixed steps, then lets it sink until it is parked
 * for reuse. Active sets up a flight, fixedUpdate advances it, and a trigger contact with a ship
 * of the wanted kind ends it early. IsFree turns true on arrival, before the ball has sunk, so a
 * sinking ball deals no damage and may already be fired again.
 */
#include "battle/ShipCore.h"

#include <cmath>

#include "battle/BaseHealth.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace {
const bs::Vec3 kParkPosition{0.f, 1000.f, 0.f};
}

void ShipCore::fields(bs::FieldVisitor& v) {
    v.field("IsFree", IsFree);
    v.field("typeTarget", typeTarget);
    v.field("Damage", Damage);
    v.field("target", target);
    v.field("startPosition", startPosition);
    v.field("deltaTime", deltaTime);
    v.field("trail", trail);
    v.field("parametrsShipCore", parametrsShipCore);
    v.field("typeMove", typeMove);
}

void ShipCore::setTrail(bool on) {
    if (trail) trail->setActive(on);
}

void ShipCore::Active(const bs::Vec3& start, const bs::Vec3& endPosition, int damage,
                      TypeObject::Types kind) {
    // The trail is off while the ball jumps to the gun and comes back on once it is there.
    setTrail(false);
    deltaTime = 0;
    typeTarget = kind;
    target = endPosition;
    transform().setPosition(start);
    startPosition = start;
    IsFree = false;
    Damage = damage;
    // Shifts the target in place, so it must follow the assignment above.
    AddRandomPosition();
    // A ball that reached its aim last time still holds MoveDown.
    typeMove = TypeMove::MoveToTarget;
    setTrail(true);
    gameObject().setActive(true);
}

void ShipCore::Deactive() {
    setTrail(false);
    IsFree = true;
    transform().setPosition(kParkPosition);
    gameObject().setActive(false);
}

void ShipCore::AddRandomPosition() {
    const float scatter = parametrsShipCore->Scatter;
    // With a Scatter of 2, an aim at (10, 0, 20) becomes y = -1, x within 8 to 12 and z within 18
    // to 22.
    target.y -= 1.f;
    target.x += bs::Random::range(-scatter, scatter);
    target.z += bs::Random::range(-scatter, scatter);
}

// Two cross products give the direction square to the path within its vertical plane; it is
// flipped for a rising shot, where it would point down. From (0, 0, 0) to (4, -3, 0) it is (0.6,
// 0.8, 0). For ends at equal height the first product is zero, so callers handle level shots
// apart.
bs::Vec3 ShipCore::ArcUp(const bs::Vec3& start, const bs::Vec3& end) {
    const bs::Vec3 travel = end - start;
    const bs::Vec3 level = end - bs::Vec3(start.x, end.y, start.z);
    const bs::Vec3 side = bs::math::cross(travel, level);
    bs::Vec3 up = bs::math::cross(side, travel);
    if (end.y > start.y) up = -up;
    return bs::math::normalized(up);
}

bs::Vec3 ShipCore::ArcPoint(const bs::Vec3& start, const bs::Vec3& end, const bs::Vec3& up, float height, float t) {
    // u runs from -1 to 1, so the lift is zero at both ends and full at the middle: t = 0.25 gives
    // 0.75 of the height.
    const float u = 2.f * t - 1.f;
    const float lift = (1.f - u * u) * height;
    const bs::Vec3 travel = end - start;
    // A nearly level shot rises along world y and ignores `up`, which callers pass as zero.
    if (std::fabs(start.y - end.y) < 0.1f) {
        bs::Vec3 p = start + t * travel;
        p.y += lift;
        return p;
    }
    return start + t * travel + lift * up;
}

bs::Vec3 ShipCore::SampleParabola(const bs::Vec3& start, const bs::Vec3& end, float height, float t) {
    const bool level = std::fabs(start.y - end.y) < 0.1f;
    return ArcPoint(start, end, level ? bs::Vec3(0.f) : ArcUp(start, end), height, t);
}

void ShipCore::fixedUpdate() {
    const float step = bs::Time::fixedDeltaTime();
    const float speed = parametrsShipCore->Speed;
    bs::Transform& t = transform();
    if (typeMove == TypeMove::MoveToTarget) {
        if (bs::math::distance(t.position(), target) <= 1.f) {
            IsFree = true;
            typeMove = TypeMove::MoveDown;
            return;
        }
        // Despite its name this is the share of the path covered, so a flight lasts about 1 /
        // Speed seconds at any distance: Speed 0.5 with steps of 0.02 adds 0.01 a step.
        deltaTime += step * speed;
        // Summed steps can pass 1 by a rounding error before the ball is within reach of its aim point;
        // wrapping the progress would start the arc again from the muzzle, so the flight ends at the aim.
        const float progress = deltaTime < 1.f ? deltaTime : 1.f;
        // The arc's up direction depends on its ends alone, so it is worked out once per flight.
        if (!arcUpKnown_ || arcStart_ != startPosition || arcEnd_ != target) {
            arcStart_ = startPosition;
            arcEnd_ = target;
            arcUp_ = std::fabs(startPosition.y - target.y) < 0.1f ? bs::Vec3(0.f) : ArcUp(startPosition, target);
            arcUpKnown_ = true;
        }
        t.setPosition(ArcPoint(startPosition, target, arcUp_, parametrsShipCore->Height, progress));
        return;
    }
    const bs::Vec3 p = t.position();
    if (p.y > -2.f) {
        // Sinks along the ball's own down direction at 5 * Speed units per second.
        t.setPosition(bs::math::lerp(p, p + t.up() * -5.f, step * speed));
    } else {
        Deactive();
    }
}

void ShipCore::onTriggerEnter(bs::Collider& other) {
    ToDamage(other);
}

void ShipCore::ToDamage(bs::Collider& other) {
    if (IsFree || !TypeObject::IsNeedType(other.gameObject(), typeTarget)) return;
    bs::GameObject& ship = other.gameObject();
    // Freed before the damage is dealt, so a further contact finds IsFree set and does nothing.
    // Damage keeps its value through Deactive.
    Deactive();
    BaseHealth::ToDamage(ship, Damage);
}
