/*
 * Each frame, update() compares every pooled ball's height with the one kept in its watched_ slot,
 * which shares the ball's index in the pool. While a ball is in flight it only records where the
 * ball crossed the water line; once the flight state ends with the ball at or below that line,
 * splashAt() plays an effect there. splashAt() draws on splashes_, which grows only when no
 * finished effect can be restarted.
 */
#include "battle/BallSplashes.h"

#include <cmath>

#include "battle/PoolShipCores.h"
#include "battle/ShipCore.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"

void BallSplashes::fields(bs::FieldVisitor& v) {
    v.field("splashTemplate", splashTemplate);
    v.field("waterLevel", waterLevel);
}

void BallSplashes::onDisable() {
    watched_.clear();
}

void BallSplashes::update() {
    const PoolShipCores* pool = PoolShipCores::Instance.get();
    if (!pool) return;
    // The pool only grows, so the first entries keep their places.
    if (watched_.size() > pool->shipCores.size()) watched_.clear();
    for (std::size_t i = 0; i < pool->shipCores.size(); ++i) {
        if (i == watched_.size()) watched_.push_back({});
        Watched& w = watched_[i];
        ShipCore* ball = pool->shipCores[i].get();
        if (w.ball.get() != ball) w = Watched{bs::Ref<ShipCore>(ball)};
        if (!ball || !ball->gameObject().activeInHierarchy()) {
            // Keeps the ball but forgets its flight, so the jump to its next launch point is not
            // taken for a crossing.
            w = Watched{w.ball};
            continue;
        }
        const bool inFlight = ball->typeMove == ShipCore::TypeMove::MoveToTarget;
        // A ball that has splashed matters again only with a new flight, which starts its watch afresh.
        if (w.splashed && !inFlight) continue;
        const bs::Vec3 p = ball->transform().position();
        // Skipping here keeps a NaN out of lastHeight, which the next frame compares against.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (inFlight) {
            // A new flight, or still the arc: a hit can still come.
            if (w.splashed) w = Watched{w.ball};
            // With waterLevel 0, a fall from 0.4 to -0.1 records an entry at height 0. Without
            // seen, the default lastHeight of 0 could fake a crossing when waterLevel is negative.
            if (w.seen && w.lastHeight > waterLevel && p.y <= waterLevel) {
                w.crossed = true;
                w.entry = bs::Vec3(p.x, waterLevel, p.z);
            }
        } else if (!w.splashed && p.y <= waterLevel) {
            // Set before the call, so a ball splashes once per flight even if no template exists.
            w.splashed = true;
            splashAt(w.crossed ? w.entry : bs::Vec3(p.x, waterLevel, p.z));
        }
        w.lastHeight = p.y;
        w.seen = true;
    }
}

void BallSplashes::splashAt(const bs::Vec3& point) {
    bs::GameObject* splash = nullptr;
    for (const bs::Ref<bs::GameObject>& s : splashes_) {
        const bs::ParticleSystem* ps = s ? s->getComponent<bs::ParticleSystem>() : nullptr;
        if (ps && !ps->isAlive()) {
            splash = s.get();
            break;
        }
    }
    if (!splash) {
        if (!splashTemplate) return;
        splash = &bs::instantiate(*splashTemplate, &transform());
        // The size is read before the append, so the first copy is Splash0.
        splash->setName("Splash" + std::to_string(splashes_.size()));
        splashes_.emplace_back(splash);
    }
    // The effects leave along the object's forward axis: up, out of the water.
    splash->transform().setPositionAndRotation(point, bs::math::lookRotation(bs::math::kUp, bs::Vec3(0, 0, 1)));
    splash->setActive(true);
    if (bs::ParticleSystem* ps = splash->getComponent<bs::ParticleSystem>()) {
        ps->clear();
        ps->play();
    }
}

std::vector<bs::GameObject*> BallSplashes::liveSplashes() const {
    std::vector<bs::GameObject*> out;
    for (const bs::Ref<bs::GameObject>& s : splashes_) {
        const bs::ParticleSystem* ps = s ? s->getComponent<bs::ParticleSystem>() : nullptr;
        if (ps && s->activeInHierarchy() && ps->isAlive()) out.push_back(s.get());
    }
    return out;
}
