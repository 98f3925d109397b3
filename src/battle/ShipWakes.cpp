/*
 * Maintains a list that pairs ships with wake objects. Each lateUpdate first adds pairs for ships
 * not yet tracked, then moves every wake and switches its trail on or off, and last removes pairs
 * whose ship is gone and whose trail is empty. Without a template none of this runs.
 */
#include "battle/ShipWakes.h"

#include <algorithm>
#include <cmath>

#include "battle/BaseHealth.h"
#include "battle/FindPlayer.h"
#include "battle/SpawnBots.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

void ShipWakes::fields(bs::FieldVisitor& v) {
    v.field("wakeTemplate", wakeTemplate);
    v.field("sternOffset", sternOffset);
    v.field("waterLevel", waterLevel);
    v.field("minimumSpeed", minimumSpeed);
    v.field("jumpDistance", jumpDistance);
}

bs::GameObject* ShipWakes::wakeOf(const bs::GameObject& ship) const {
    for (const Wake& w : wakes_)
        if (w.ship.get() == &ship) return w.wake.get();
    return nullptr;
}

void ShipWakes::follow(Wake& w, float delta) {
    bs::GameObject* wake = w.wake.get();
    bs::TrailRenderer* trail = wake ? wake->getComponent<bs::TrailRenderer>() : nullptr;
    if (!trail) return;
    const bs::GameObject* ship = w.ship.get();
    // The wake stays where it was when its ship went, so that the points already laid can fade
    // there.
    if (!ship || !ship->activeInHierarchy()) {
        trail->emitting = false;
        return;
    }
    const bs::Transform& t = ship->transform();
    const bs::Vec3 p = t.position();
    // A body's own velocity: positions read per frame move in physics steps, so a slow ship would seem
    // to start and stop as frames fall with or without a step.
    float speed = 0.f;
    if (const bs::Rigidbody* body = ship->getComponent<bs::Rigidbody>())
        speed = glm::length(body->velocity());
    else if (delta > 0.f)
        speed = bs::math::distance(p, w.lastPosition) / delta;
    // This has to compare with the previous frame's position before it is overwritten below.
    // Without the clear, the trail would join the old place to the new one.
    if (bs::math::distance(p, w.lastPosition) > jumpDistance) trail->clear();
    w.lastPosition = p;
    // The heading is flattened and brought back to length 1, so a pitching ship keeps the full
    // offset. A ship at (10, 1, 20) facing +z, with the default offset and level, has its wake at
    // (10, 0.05, 17). One pointing straight up gives length 0, and the wake stays at its centre.
    bs::Vec3 back = -t.forward();
    back.y = 0.f;
    const float length = std::sqrt(back.x * back.x + back.z * back.z);
    back = length > 0.f ? back / length : bs::Vec3(0.f);
    const bs::Vec3 stern = p + back * sternOffset;
    wake->transform().setPosition(bs::Vec3(stern.x, waterLevel, stern.z));
    // Standing still (the game paused included) lays nothing: the old points age out.
    if (delta > 0.f) trail->emitting = std::isfinite(speed) && speed > minimumSpeed;
}

void ShipWakes::start() {
    // Looked up once. In a scene without a spawner the reference stays empty and only the player's
    // ship gets a wake.
    spawner_ = bs::Ref<SpawnBots>(bs::Engine::current().findObjectOfType<SpawnBots>(true));
}

// Runs for every ship in every frame; the wakeOf test makes the repeated calls harmless. Objects
// without a BaseHealth get no wake.
void ShipWakes::track(bs::GameObject& ship) {
    if (wakeOf(ship) || !ship.activeInHierarchy() || !ship.getComponent<BaseHealth>()) return;
    bs::GameObject& wake = bs::instantiate(*wakeTemplate, &transform());
    wake.setName("Wake_" + ship.name());
    const bs::Vec3 p = ship.transform().position();
    wake.transform().setPosition(bs::Vec3(p.x, waterLevel, p.z));
    if (bs::TrailRenderer* trail = wake.getComponent<bs::TrailRenderer>()) {
        // Drops points the copy may have brought along and keeps it from emitting until follow has
        // judged the ship's speed.
        trail->clear();
        trail->emitting = false;
    }
    // Starting from the current position makes the first distance in follow zero, so a new wake
    // does not count as a jump.
    wakes_.push_back({bs::Ref<bs::GameObject>(&ship), bs::Ref<bs::GameObject>(&wake), p});
}

void ShipWakes::lateUpdate() {
    if (!wakeTemplate) return;
    const float delta = bs::Time::deltaTime();
    if (bs::Transform* player = FindPlayer::Find()) track(player->gameObject());
    if (spawner_)
        for (const bs::Ref<bs::GameObject>& bot : spawner_->SpawnObjects)
            if (bot) track(*bot);
    // Comes after all tracking, because push_back may move the elements and leave a reference into
    // the list dangling.
    for (Wake& w : wakes_) follow(w, delta);
    // A wake of a ship that has gone is dropped once its last point has faded.
    std::erase_if(wakes_, [](Wake& w) {
        if (w.ship && w.ship->activeInHierarchy()) return false;
        bs::GameObject* wake = w.wake.get();
        const bs::TrailRenderer* trail = wake ? wake->getComponent<bs::TrailRenderer>() : nullptr;
        if (trail && trail->positionCount() > 0) return false;
        // Destroying inside the predicate is sound because erase_if calls it exactly once for each
        // element.
        if (wake) bs::destroy(*wake);
        return true;
    });
}
