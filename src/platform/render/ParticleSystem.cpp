/*
 * Simulates particles on the CPU and decides when new ones are born. update() picks a clock and
 * hands the time step to advance(), which first ages and moves the living particles and then,
 * while playing, turns elapsed time into bursts and a steady flow, both passing through emit() to
 * spawn(). play() rewinds the clock and the emission counters, while stop() leaves living
 * particles to run out unless told to clear them. Enabled systems also register in a shared list
 * of plain pointers, which onEnable() and onDisable() keep in step.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace bs {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.05f;

// FNV-1a over the bytes of the name, so the same name gives the same seed on each run. Reading
// them as unsigned char keeps bytes above 127 from being sign-extended into the hash.
std::uint32_t seedFromName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h ^ 0x9E3779B9u;
}

}  // namespace

void ParticleSystem::fields(FieldVisitor& v) {
    v.field("duration", duration);
    v.field("looping", looping);
    v.field("startDelay", startDelay);
    v.field("startLifetime", startLifetime);
    v.field("startSpeed", startSpeed);
    v.field("startSize", startSize);
    v.field("startColor", startColor);
    v.field("gravityModifier", gravityModifier);
    v.field("simulationSpace", simulationSpace);
    v.field("useUnscaledTime", useUnscaledTime);
    v.field("playOnAwake", playOnAwake);
    v.field("maxParticles", maxParticles);
    v.field("emissionRate", emissionRate);
    v.field("burstCount", burstCount);
    v.field("shapeAngle", shapeAngle);
    v.field("randomSeed", randomSeed);
}

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::vector<ParticleSystem*>& enabledList() {
    static std::vector<ParticleSystem*> list;
    return list;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() { return enabledList(); }

void ParticleSystem::onEnable() {
    enabledList().push_back(this);
    if (playOnAwake) play(false);
}

void ParticleSystem::onDisable() {
    auto& list = enabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    playing_ = false;
    particles_.clear();
}

std::vector<ParticleSystem*> ParticleSystem::withDescendants() const {
    return gameObject().getComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::play(bool withChildren) {
    if (withChildren) {
        // The list includes this system itself, so passing false both covers it and keeps a nested
        // system from being started through several ancestors.
        for (ParticleSystem* p : withDescendants()) p->play(false);
        return;
    }
    if (playing_) return;
    seedRandom();
    playing_ = true;
    elapsed_ = 0;
    // With -1, the burst of cycle 0 is still due and goes out on the first step that gets past the
    // delay.
    lastBurstCycle_ = -1;
    emitDebt_ = 0.f;
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    if (withChildren) {
        for (ParticleSystem* p : withDescendants()) p->stop(false, behavior);
        return;
    }
    playing_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : withDescendants()) p->clear(false);
        return;
    }
    particles_.clear();
}

bool ParticleSystem::isAlive(bool withChildren) const {
    if (!withChildren) return playing_ || !particles_.empty();
    for (const ParticleSystem* p : withDescendants())
        if (p->isAlive(false)) return true;
    return false;
}

// The lower bound keeps a zero or negative duration from reaching the division in advance() and
// the fmod in time().
float ParticleSystem::effectiveDuration() const {
    return std::max(duration, kMinDuration);
}

bool ParticleSystem::isEmitting() const {
    if (!playing_) return false;
    const double t = elapsed_ - std::max(startDelay, 0.f);
    return looping || t < effectiveDuration();
}

float ParticleSystem::time() const {
    const double t = std::max(elapsed_ - std::max(startDelay, 0.f), 0.0);
    const double d = effectiveDuration();
    // With a duration of 5, a delay of 1 and 13 seconds elapsed, t is 12: a looping system reports
    // 2, a single-cycle one stays at 5.
    if (looping) return static_cast<float>(std::fmod(t, d));
    return static_cast<float>(std::min(t, d));
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::seedRandom() {
    // State that is already seeded is kept, so a replay continues the random sequence instead of
    // repeating it.
    if (rng_ != 0) return;
    rng_ = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : seedFromName(name());
    // Zero marks an unseeded generator, and xorshift could never leave it.
    if (rng_ == 0) rng_ = 1;
}

float ParticleSystem::random01() {
    std::uint32_t x = rng_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::spawn() {
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
    // emit() also works before the first play(), when the generator may still be unseeded.
    seedRandom();
    const float angle = math::clamp(shapeAngle, 0.f, 180.f) * math::kDeg2Rad;
    // Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cap
    // instead of crowding them at the axis. At 180 degrees it runs from 1 to -1, the whole sphere;
    // at 0 it stays 1, straight ahead.
    const float cosTheta = 1.f - random01() * (1.f - std::cos(angle));
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random01() * 2.f * math::kPi;
    Vec3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    // World particles take the object's position and rotation at birth and no longer follow it;
    // local ones start at the origin and are placed by worldPosition().
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().position();
        dir = transform().rotation() * dir;
    }
    p.velocity = dir * startSpeed;
    p.startLifetime = p.remainingLifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::update() {
    advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::advance(float dt) {
    if (dt <= 0.f) return;
    Vec3 gravity{0.f, -kGravity * gravityModifier, 0.f};
    // Gravity points down in the world, but local velocities are in the object's frame, so it is
    // turned by the inverse rotation.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    // This runs before the playing_ check so that particles of a stopped system still move and
    // die.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.f; }),
                     particles_.end());

    if (!playing_) return;
    const double delay = std::max(startDelay, 0.f);
    const double before = elapsed_ - delay;
    elapsed_ += dt;
    const double now = elapsed_ - delay;
    if (now < 0) return;
    const double d = effectiveDuration();

    const long long lastCycle = looping ? static_cast<long long>(std::floor(now / d)) : 0;
    // A long step catches up on each cycle it crossed: with a duration of 5, now at 12 and the
    // last burst in cycle 0, cycles 1 and 2 both burst.
    while (lastBurstCycle_ < lastCycle) {
        ++lastBurstCycle_;
        emit(burstCount);
    }
    // Only the part of the step after the delay, and before the end of a single cycle, earns
    // particles.
    const double from = std::max(before, 0.0);
    const double to = looping ? now : std::min(now, d);
    if (to > from && emissionRate > 0.f) {
        // The fraction is carried over so that short steps still add up: a rate of 10 over 0.25
        // seconds gives 2.5, so 2 are born and 0.5 waits.
        emitDebt_ += static_cast<float>((to - from) * emissionRate);
        const int n = static_cast<int>(std::floor(emitDebt_));
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
    if (!looping && now >= d && particles_.empty()) playing_ = false;
}

}  // namespace bs
