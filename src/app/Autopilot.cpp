#include "app/Autopilot.h"

#include <cmath>
#include <limits>

#include "battle/BaseHealth.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {

bs::Vec3 flat(bs::Vec3 v) {
    v.y = 0;
    return v;
}

bs::Vec3 turn(const bs::Vec3& v, float degrees) { return bs::math::euler(0, degrees, 0) * v; }

}  // namespace

void Autopilot::onDisable() {
    bs::Input::clearAxisOverride("Horizontal");
    bs::Input::clearAxisOverride("Vertical");
}

void Autopilot::update() {
    bs::Transform* ship = FindPlayer::Find();
    if (!ship) {
        bs::Input::setAxisOverride("Horizontal", 0);
        bs::Input::setAxisOverride("Vertical", 0);
        return;
    }
    const bs::Vec3 me = flat(ship->position());
    bs::Vec3 forward = bs::math::normalized(flat(ship->forward()));
    if (bs::math::sqrMagnitude(forward) < 0.5f) forward = bs::math::kForward;
    bs::Camera* camera = FindCamera::Find();

    // The ships a player would see: live bots in the camera's view (or near, without a camera).
    const BaseHealth* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    bs::Vec3 crowd(0);
    if (!spawner_ && bs::Time::frameCount() - spawnerSearchFrame_ >= 60) {
        spawnerSearchFrame_ = bs::Time::frameCount();
        spawner_ = bs::Ref<SpawnBots>(bs::Engine::current().findObjectOfType<SpawnBots>());
    }
    std::vector<BaseHealth*> bots;
    if (spawner_)
        for (const auto& bot : spawner_->SpawnObjects)
            if (bot)
                if (BaseHealth* h = bot->getComponent<BaseHealth>()) bots.push_back(h);
    for (BaseHealth* h : bots) {
        if (h->CurrentHealth <= 0 || !TypeObject::IsNeedType(h->gameObject(), TypeObject::Types::Bot)) continue;
        const bs::Vec3 p = flat(h->transform().position());
        const float d = bs::math::distance(p, me);
        const bool visible = camera ? camera->seesPoint(h->transform().position()) : d < 120.f;
        if (!visible && d > 70.f) continue;
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = h;
        }
        if (d < 60.f) crowd += (me - p) / std::max(d * d, 1.f);
    }

    bs::Vec3 want = forward;
    float throttle = 1.f;
    if (!nearest) {
        // Nothing in view: the bots come looking for the player, so first circle slowly where we are;
        // when none shows up (one may be caught behind an island), go exploring on changing headings.
        idleSeconds_ += bs::Time::deltaTime();
        if (idleSeconds_ < 8.f) {
            want = turn(forward, 25.f);
            throttle = 0.35f;
        } else {
            const int leg = static_cast<int>((idleSeconds_ - 8.f) / 12.f);
            if (leg != exploreLeg_) {
                exploreLeg_ = leg;
                exploreHeading_ = turn(forward, 120.f);
            }
            want = exploreHeading_;
        }
    } else {
        idleSeconds_ = 0.f;
        exploreLeg_ = -1;
        const bs::Vec3 toBot = bs::math::normalized(flat(nearest->transform().position()) - me);
        // Abeam: one of the two headings at right angles to the bot, the one nearer the present heading.
        bs::Vec3 abeam(toBot.z, 0, -toBot.x);
        if (bs::math::dot(abeam, forward) < 0) abeam = -abeam;
        // Too far: lean towards the bot; too close: lean away.
        const float lean = bs::math::clamp((nearestDistance - preferredDistance) / 20.f, -1.f, 1.f);
        want = bs::math::normalized(abeam * (1.f - 0.5f * std::abs(lean)) + toBot * (0.8f * lean));
        // Other bots closing in push the course away from them.
        want = bs::math::normalized(want + crowd * 25.f);
    }
    // Weave, so volleys aimed at where the ship would be fall short or long.
    const float phase = bs::Time::timeSinceLevelLoad() * 2.f * bs::math::kPi / weavePeriod;
    want = turn(want, weaveDegrees * std::sin(phase));

    // Islands ahead: turn to the side with open water.
    const bs::Vec3 ahead = me + want * 14.f;
    for (bs::Collider* c : bs::Physics::overlapSphere(ahead, 9.f)) {
        if (!TypeObject::IsNeedType(c->gameObject(), TypeObject::Types::Isle)) continue;
        const bs::Vec3 toIsle = flat(c->transform().position()) - me;
        const float side = bs::math::signedAngle(want, toIsle, bs::math::kUp);
        want = turn(want, side > 0 ? -70.f : 70.f);
        break;
    }
    desired_ = want;
    bs::Input::setAxisOverride("Horizontal", want.x * throttle);
    bs::Input::setAxisOverride("Vertical", want.z * throttle);
}
