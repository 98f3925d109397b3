/*
 * Emits and ages particles but puts off their motion: advance() shortens lifetimes and records
 * each time step, and catchUp() later replays the held steps on the particles. particles_ is
 * divided into consecutive runs, the cohorts, whose counts add up to its size; the particles of a
 * cohort share one remaining lifetime and one first step still to take. While steps are held,
 * stored positions and velocities lag behind the lifetimes kept in the cohorts. Enabled systems
 * also stand in one shared list, each knowing its own place there.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace bs {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 0.05f;

// FNV-1a over the name's bytes, so a system without a randomSeed repeats the same sequence for the
// same name. Reading the bytes as unsigned keeps non-ASCII ones from being sign-extended.
std::uint32_t seedFromName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h ^ 0x9E3779B9u;
}

}  // namespace

// Settings alone are visited; running state such as elapsed_, rng_ and the live particles stays
// out.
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

// The enabled systems in the order they were enabled. A system that leaves only empties its place, so
// a disable costs the same however many systems there are; the places are closed up, order kept,
// before the list is handed out, or once half of it is empty.
struct EnabledList {
    std::vector<ParticleSystem*> systems;
    std::size_t holes = 0;
};

EnabledList& enabledList() {
    static EnabledList list;
    return list;
}

// A list of particle systems lent out for one walk over a tree, so walks do not allocate each time.
// A walk started during another gets a list of its own.
std::vector<ParticleSystem*>& spareTreeList() {
    thread_local std::vector<ParticleSystem*> spare;
    return spare;
}

}  // namespace

// The systems of an object and those below it, in withDescendants() order, in a borrowed list.
class ParticleSystem::Tree {
public:
    // Moving the spare list out leaves an empty one behind, which is what a nested walk then picks
    // up.
    explicit Tree(const GameObject& root) : list_(std::move(spareTreeList())) {
        list_.clear();
        root.getComponentsInChildren<ParticleSystem>(list_, true);
    }
    ~Tree() {
        list_.clear();
        std::vector<ParticleSystem*>& spare = spareTreeList();
        // Of the two lists the roomier one is kept, so a nested walk's small list does not
        // displace a large one.
        if (spare.capacity() < list_.capacity()) spare = std::move(list_);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    std::vector<ParticleSystem*> list_;
};

// Keeps the rule that systems[p->enabledIndex_] == p: with places {A, null, C}, C moves from 2 to
// 1 and its index follows. Writing during the walk is sound because kept never passes the place
// being read.
void ParticleSystem::compactEnabled() {
    EnabledList& list = enabledList();
    if (list.holes == 0) return;
    std::size_t kept = 0;
    for (ParticleSystem* p : list.systems) {
        if (!p) continue;
        p->enabledIndex_ = static_cast<int>(kept);
        list.systems[kept++] = p;
    }
    list.systems.resize(kept);
    list.holes = 0;
}

// The reference is to the live list: enabling a system may reallocate it, and disabling one may
// leave a null or shift the places.
const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    compactEnabled();
    return enabledList().systems;
}

void ParticleSystem::onEnable() {
    // A negative index means not listed, so a system is never entered twice.
    if (enabledIndex_ < 0) {
        EnabledList& list = enabledList();
        enabledIndex_ = static_cast<int>(list.systems.size());
        list.systems.push_back(this);
    }
    if (playOnAwake) play(false);
}

void ParticleSystem::leaveEnabledList() {
    if (enabledIndex_ < 0) return;
    EnabledList& list = enabledList();
    list.systems[static_cast<std::size_t>(enabledIndex_)] = nullptr;
    enabledIndex_ = -1;
    // With 5 places the third departure closes the list up (3 * 2 > 5). Waiting for that many
    // holes spreads the cost of compaction over the departures.
    if (++list.holes * 2 > list.systems.size()) compactEnabled();
}

ParticleSystem::~ParticleSystem() {
    // The engine disables a component before it goes; this only keeps the list sound if one never was.
    leaveEnabledList();
}

void ParticleSystem::onDisable() {
    leaveEnabledList();
    playing_ = false;
    dropParticles();
}

std::vector<ParticleSystem*> ParticleSystem::withDescendants() const {
    return gameObject().getComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::play(bool withChildren) {
    if (withChildren) {
        // Passing false makes each system handle itself alone, so the tree is gathered once.
        for (ParticleSystem* p : Tree(gameObject())) p->play(false);
        return;
    }
    // A playing system keeps its time and bursts; to restart it, stop it first. Particles left
    // from an earlier run stay.
    if (playing_) return;
    seedRandom();
    playing_ = true;
    elapsed_ = 0;
    // Cycle 0 counts as not yet fired, so the first burst comes as soon as the start delay is
    // over.
    lastBurstCycle_ = -1;
    emitDebt_ = 0.f;
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    if (withChildren) {
        for (ParticleSystem* p : Tree(gameObject())) p->stop(false, behavior);
        return;
    }
    // Emission ends here, but remaining particles go on ageing in advance() until they expire,
    // unless they are dropped below.
    playing_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) dropParticles();
}

void ParticleSystem::clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* p : Tree(gameObject())) p->clear(false);
        return;
    }
    dropParticles();
}

// The three lists go together: cohort counts refer to particles_, and firstStep refers to steps_.
void ParticleSystem::dropParticles() {
    particles_.clear();
    cohorts_.clear();
    steps_.clear();
}

bool ParticleSystem::isAlive(bool withChildren) const {
    // This system is one of the tree's, so when it is alive there is no need to gather the others.
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* p : Tree(gameObject()))
        if (p->isAlive(false)) return true;
    return false;
}

// The floor keeps the divisions by the duration away from zero and limits how many burst cycles
// one frame can cover.
float ParticleSystem::effectiveDuration() const {
    return std::max(duration, kMinDuration);
}

bool ParticleSystem::isEmitting() const {
    if (!playing_) return false;
    // During the start delay t is negative, so a waiting system counts as emitting.
    const double t = elapsed_ - std::max(startDelay, 0.f);
    return looping || t < effectiveDuration();
}

// With duration 2, delay 1 and elapsed 5.5, a looping system gives fmod(4.5, 2) = 0.5, while a
// single run stays at 2.
float ParticleSystem::time() const {
    const double t = std::max(elapsed_ - std::max(startDelay, 0.f), 0.0);
    const double d = effectiveDuration();
    if (looping) return static_cast<float>(std::fmod(t, d));
    return static_cast<float>(std::min(t, d));
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::seedRandom() {
    // Zero means not seeded yet. Later plays carry on the sequence instead of repeating it.
    if (rng_ != 0) return;
    rng_ = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : seedFromName(name());
    // The xorshift in random01() would stay at zero forever.
    if (rng_ == 0) rng_ = 1;
}

float ParticleSystem::random01() {
    std::uint32_t x = rng_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emit(int count) {
    // Particles beyond maxParticles are not made and draw no random numbers.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    // With a limit of 100 and 95 alive, a request for 10 makes 5. Room is negative if the limit
    // was lowered below the live count, and then nothing is made.
    const int n = std::min(count, room);
    if (n <= 0) return;
    seedRandom();
    const float angle = math::clamp(shapeAngle, 0.f, 180.f) * math::kDeg2Rad;
    const float coneDepth = 1.f - std::cos(angle);
    const bool world = simulationSpace == SimulationSpace::World;
    const Vec3 origin = world ? transform().position() : Vec3(0.f);
    const Quat turn = world ? transform().rotation() : Quat(1, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        // A uniform cosine spreads directions evenly over the spherical cap around +z: 90 degrees
        // gives a depth of 1 and a half sphere, 180 gives 2 and the whole sphere.
        const float cosTheta = 1.f - random01() * coneDepth;
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = random01() * 2.f * math::kPi;
        Vec3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Particle p;
        // Local particles start at zero, unturned, since worldPosition() applies the transform
        // when asked.
        if (world) {
            p.position = origin;
            dir = turn * dir;
        }
        p.velocity = dir * startSpeed;
        p.startLifetime = p.remainingLifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
    // New particles begin after the steps already held, so they are not moved by time before their
    // birth.
    const auto firstStep = static_cast<std::uint32_t>(steps_.size());
    // An equal firstStep does not prove equal age, because catchUp() resets it to 0 for old
    // cohorts; the lifetime must match too.
    if (!cohorts_.empty() && cohorts_.back().firstStep == firstStep &&
        std::bit_cast<std::uint32_t>(cohorts_.back().remainingLifetime) == std::bit_cast<std::uint32_t>(startLifetime))
        cohorts_.back().count += n;
    else
        cohorts_.push_back({n, startLifetime, firstStep});
}

void ParticleSystem::update() {
    advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::age(float dt) {
    bool expired = false;
    for (Cohort& c : cohorts_) {
        c.remainingLifetime -= dt;
        if (c.remainingLifetime <= 0.f) expired = true;
    }
    if (expired) {
        // Close up over the dead, order kept; the living keep the steps they have yet to take.
        std::size_t from = 0, to = 0, kept = 0;
        for (const Cohort& c : cohorts_) {
            const auto n = static_cast<std::size_t>(c.count);
            if (!(c.remainingLifetime <= 0.f)) {
                // The target lies before the source, so a forward copy is sound even where the
                // ranges overlap.
                if (to != from) std::copy(particles_.begin() + from, particles_.begin() + from + n, particles_.begin() + to);
                to += n;
                cohorts_[kept++] = c;
            }
            from += n;
        }
        particles_.resize(to);
        cohorts_.resize(kept);
    }
    if (cohorts_.empty()) {
        steps_.clear();
        return;
    }
    if (steps_.size() >= kMaxHeldSteps) {
        // Forget the steps every cohort has taken; if that frees nothing, move the particles now.
        std::uint32_t done = cohorts_.front().firstStep;
        for (const Cohort& c : cohorts_) done = std::min(done, c.firstStep);
        if (done > 0) {
            steps_.erase(steps_.begin(), steps_.begin() + done);
            // Indices shift with the erased front: first steps 3 and 5 become 0 and 2.
            for (Cohort& c : cohorts_) c.firstStep -= done;
        } else {
            catchUp();
        }
    }
    const bool local = simulationSpace == SimulationSpace::Local;
    // Pull and rotation are stored as they are now, so later changes to gravityModifier or to the
    // object's turn do not alter past motion. Local particles need the rotation to bring
    // world-down gravity into their own space.
    steps_.push_back({dt, -kGravity * gravityModifier, local ? transform().rotation() : Quat(1, 0, 0, 0), local});
}

void ParticleSystem::catchUp() const {
    // Each step's change of velocity, as the frame would have applied it.
    thread_local std::vector<Vec3> kicks;
    kicks.clear();
    for (const Step& s : steps_) {
        Vec3 gravity{0.f, s.pull, 0.f};
        if (s.local) gravity = glm::inverse(s.turn) * gravity;
        kicks.push_back(gravity * s.dt);
    }
    Particle* p = particles_.data();
    const Vec3* const end = kicks.data() + kicks.size();
    for (Cohort& c : cohorts_) {
        const Vec3* const first = kicks.data() + c.firstStep;
        for (Particle* const last = p + c.count; p != last; ++p) {
            Vec3 position = p->position, velocity = p->velocity;
            const Step* s = steps_.data() + c.firstStep;
            for (const Vec3* kick = first; kick != end; ++kick, ++s) {
                // Velocity changes before position, so a 0.1 s step at gravityModifier 1 adds
                // -0.981 to the vertical speed and that new speed moves the particle. Swapping the
                // lines would change every path.
                velocity += *kick;
                position += velocity * s->dt;
            }
            p->position = position;
            p->velocity = velocity;
            p->remainingLifetime = c.remainingLifetime;
        }
        c.firstStep = 0;
    }
    steps_.clear();
}

void ParticleSystem::advance(float dt) {
    if (dt <= 0.f) return;
    // Ageing comes before emission, so particles made in this call keep their full lifetime, and
    // it runs even when stopped.
    if (!particles_.empty()) age(dt);
    if (!playing_) return;
    const double delay = std::max(startDelay, 0.f);
    const double before = elapsed_ - delay;
    elapsed_ += dt;
    const double now = elapsed_ - delay;
    if (now < 0) return;
    const double d = effectiveDuration();

    const long long lastCycle = looping ? static_cast<long long>(std::floor(now / d)) : 0;
    // A long frame fires each burst it passed: with duration 2 and now at 4.5, cycles up to 2 are
    // due. A single run has cycle 0 alone.
    while (lastBurstCycle_ < lastCycle) {
        ++lastBurstCycle_;
        emit(burstCount);
    }
    // Emission is counted only inside the active span: a single run of 1 s going from 0.9 to 1.1
    // emits for 0.1 s.
    const double from = std::max(before, 0.0);
    const double to = looping ? now : std::min(now, d);
    if (to > from && emissionRate > 0.f) {
        emitDebt_ += static_cast<float>((to - from) * emissionRate);
        const int n = static_cast<int>(std::floor(emitDebt_));
        // The fraction carries over, so a rate of 10 at 0.016 s a frame yields a particle about
        // every sixth frame. Particles refused by maxParticles are still deducted and not made up
        // later.
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
    // A single run stays playing until its last particle is gone; after that play() can start it
    // again.
    if (!looping && now >= d && particles_.empty()) playing_ = false;
}

}  // namespace bs
