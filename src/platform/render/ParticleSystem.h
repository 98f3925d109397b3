#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/math.h"

namespace bs {

// A particle effect simulated on the CPU every frame (drawing comes from the renderer).
//
// Playing, it runs cycles of `duration` seconds after `startDelay`: at the start of each cycle it emits
// `burstCount` particles at once, and during the cycle `emissionRate` particles per second, each leaving
// the system's origin in a random direction within `shapeAngle` degrees of the object's forward axis
// (180: any direction) at `startSpeed`, with `startSize`, `startColor` and `startLifetime` seconds to live,
// pulled down by gravity times `gravityModifier`. Looping systems repeat cycles until stopped; the others
// stop emitting after one and stop playing once their last particle has died. At most `maxParticles`
// live at once. Time is game time unless `useUnscaledTime`.
//
// play(), stop() and clear() act on the particle systems of the object's descendants too (by default),
// as nested effects do. play() on a playing system changes nothing. `playOnAwake` plays the system each
// time it becomes active and enabled; deactivating stops it and clears its particles.
//
// Each system draws its own random numbers (seeded from `randomSeed`, or from the object's name at the
// first play when it is 0), so effects never change the game's random sequence.
//
// Each frame's step (its delta and gravity) is noted and the lifetimes counted down at once, but the
// particles are moved only when they are looked at (particles()), replaying the noted steps in order,
// so they hold the same values as if moved every frame; particles that die unseen are never moved.
class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local = 0, World = 1 };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Particle {
        Vec3 position{0.f};  // in the simulation space
        Vec3 velocity{0.f};
        float startLifetime = 0.f;
        float remainingLifetime = 0.f;
        float size = 1.f;
        Color color;
    };

    float duration = 5.f;
    bool looping = true;
    float startDelay = 0.f;
    float startLifetime = 5.f;
    float startSpeed = 5.f;
    float startSize = 1.f;
    Color startColor{1.f, 1.f, 1.f, 1.f};
    float gravityModifier = 0.f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    float emissionRate = 10.f;
    int burstCount = 0;
    float shapeAngle = 25.f;
    int randomSeed = 0;

    ~ParticleSystem() override;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    // Every enabled system, in the order they were enabled, for the renderer (so it does not walk the
    // world to find them). The list holds until a system is next enabled or disabled.
    static const std::vector<ParticleSystem*>& enabledSystems();
    void update() override;

    void play(bool withChildren = true);
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void clear(bool withChildren = true);
    // Emits particles now, whether playing or not.
    void emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Playing or still showing particles (here or, with children, below).
    bool isAlive(bool withChildren = true) const;
    // Seconds into the current cycle (the delay not counted).
    float time() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const {
        if (!steps_.empty()) catchUp();
        return particles_;
    }
    Vec3 worldPosition(const Particle& p) const;

    // The system and those below it, the object's own first, then depth first.
    std::vector<ParticleSystem*> withDescendants() const;

private:
    class Tree;

    // A frame's step, not yet applied to the particles. The pull in the simulation space is worked out
    // from these when the step is applied.
    struct Step {
        float dt;
        float pull;        // -g times gravityModifier, along the world's y
        Quat turn;         // the object's world rotation at the step, for local simulation
        bool local;
    };
    // Particles emitted together (with the same lifetime, at the same step) live and die together; they
    // are the next `count` of particles_ after those of the cohorts before.
    struct Cohort {
        int count;
        float remainingLifetime;
        std::uint32_t firstStep;  // the first entry of steps_ not yet applied to them
    };
    // Beyond this many steps held back, the particles are moved and the steps forgotten.
    static constexpr std::size_t kMaxHeldSteps = 128;

    void advance(float dt);
    // Counts the lifetimes down by dt, drops the particles whose time is up (order kept) and notes the
    // step for the others.
    void age(float dt);
    // Applies the noted steps to the particles.
    void catchUp() const;
    void dropParticles();
    void seedRandom();
    float random01();
    float effectiveDuration() const;
    static void compactEnabled();
    void leaveEnabledList();

    mutable std::vector<Particle> particles_;
    mutable std::vector<Cohort> cohorts_;
    mutable std::vector<Step> steps_;
    int enabledIndex_ = -1;  // place in the enabled list, or -1
    bool playing_ = false;
    double elapsed_ = 0;  // since play(), the delay included
    long long lastBurstCycle_ = -1;
    float emitDebt_ = 0.f;
    std::uint32_t rng_ = 0;
};

template <>
struct EnumNames<ParticleSystem::SimulationSpace> {
    static constexpr EnumName list[] = {{"Local", 0}, {"World", 1}};
};

}  // namespace bs
