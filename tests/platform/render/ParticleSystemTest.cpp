/*
 * Runs particle effects frame by frame in a headless world and checks how many particles live,
 * when an effect counts as playing, and how particles move. Most tests build their effects silent,
 * set the fields they need, then call play() or emit() and advance the world. A table drives the
 * counting cases, and the remaining tests cover nesting, hidden objects, paused time, directions,
 * gravity and random numbers. The expected counts rely on the fixed frame length chosen below.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Frames of an eighth of a second keep every sum of steps exact.
test::TestWorld::Options eighthSecondFrames() {
    test::TestWorld::Options o;
    // At this step a rate of 8 per second gives one new particle per frame, which many of the
    // counts below build on.
    o.frameStep = 0.125f;
    o.fixedStep = 0.125f;
    return o;
}

class Particles : public ::testing::Test {
protected:
    Particles() : world(eighthSecondFrames()) {}

    // Builds an effect that does nothing by itself. The object is held until playOnAwake and the
    // rate are switched off, because finishing construction with the defaults could start it. A
    // parent nests the effect under another one.
    ParticleSystem& effect(const std::string& name, Transform* parent = nullptr) {
        GameObject& go = world.engine().createHeldGameObject(name, parent);
        auto& ps = go.addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionRate = 0.f;
        world.engine().finishConstruction(go);
        return ps;
    }

    test::TestWorld world;
};

// One row of the counting table. Rows are filled by position, so the order of these fields must
// match the table. Times are in seconds; count and playing are what is expected after the given
// number of frames.
struct CountCase {
    const char* name;
    float emissionRate;
    int burstCount;
    float startLifetime;
    bool looping;
    float duration;
    float startDelay;
    int maxParticles;
    int frames;
    int count;
    bool playing;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class ParticleCounts : public Particles, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCounts, GrowAndDie) {
    const CountCase& c = GetParam();
    ParticleSystem& ps = effect("effect");
    ps.emissionRate = c.emissionRate;
    ps.burstCount = c.burstCount;
    ps.startLifetime = c.startLifetime;
    ps.looping = c.looping;
    ps.duration = c.duration;
    ps.startDelay = c.startDelay;
    ps.maxParticles = c.maxParticles;
    // Played after the row's fields are in place, so the delay and the burst are those of the row.
    ps.play();
    EXPECT_EQ(ps.particleCount(), 0) << "emission starts with the next update";
    world.runFrames(c.frames);
    EXPECT_EQ(ps.particleCount(), c.count);
    EXPECT_EQ(ps.isPlaying(), c.playing);
}

// Eight frames make a second. LifetimeCapsTheCrowd emits one a frame with a life of 8 frames, so 8
// remain at frame 20. OneShotWaitsForItsLastParticle emits in frames 1 to 8 with a life of 16; at
// frame 20 those of frames 5 to 8 are left, and it still counts as playing.
// LoopingBurstsEveryCycle has cycles of 4 frames, so frame 9 has begun a third one: 3 x 3 = 9.
// DelayThenEmits waits 4 of its 6 frames and emits 2. MaxParticlesCaps would emit 10 a frame but
// holds 5.
const CountCase kCountCases[] = {
    {"RateEmitsOverTime", 8, 0, 1, true, 5, 0, 1000, 4, 4, true},
    {"LifetimeCapsTheCrowd", 8, 0, 1, true, 5, 0, 1000, 20, 8, true},
    {"BurstAtTheStart", 0, 5, 0.5f, false, 1, 0, 1000, 2, 5, true},
    {"BurstDiesAfterItsLifetime", 0, 5, 0.5f, false, 1, 0, 1000, 5, 0, true},
    {"OneShotStopsAfterItsDurationOnceEmpty", 0, 5, 0.5f, false, 1, 0, 1000, 9, 0, false},
    {"OneShotWaitsForItsLastParticle", 8, 0, 2, false, 1, 0, 1000, 20, 4, true},
    {"LoopingBurstsEveryCycle", 0, 3, 10, true, 0.5f, 0, 1000, 9, 9, true},
    {"DelayHoldsTheStart", 8, 0, 1, true, 5, 0.5f, 1000, 4, 0, true},
    {"DelayThenEmits", 8, 0, 1, true, 5, 0.5f, 1000, 6, 2, true},
    {"MaxParticlesCaps", 80, 0, 1, true, 5, 0, 5, 3, 5, true},
};

// Uses the row's name as the test name, so names must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(ParticleSystem, ParticleCounts, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Particles, PlayAndStopReachTheNestedEffects) {
    ParticleSystem& flash = effect("Flash");
    // Smoke hangs under Flash and Sparks under Smoke, so Sparks is reached only if the call passes
    // through more than one level. Other stands apart and must stay silent.
    ParticleSystem& smoke = effect("Smoke", &flash.transform());
    ParticleSystem& sparks = effect("Sparks", &smoke.transform());
    ParticleSystem& other = effect("Other");
    for (ParticleSystem* p : {&flash, &smoke, &sparks, &other}) p->emissionRate = 8.f;

    flash.play();
    EXPECT_TRUE(flash.isPlaying());
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_FALSE(other.isPlaying());
    EXPECT_EQ(flash.withDescendants(), (std::vector<ParticleSystem*>{&flash, &smoke, &sparks}));

    world.runFrames(4);
    flash.stop();
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_EQ(sparks.particleCount(), 4) << "stopping lets the particles live out their lives";
    EXPECT_TRUE(flash.isAlive());
    // Five seconds are 40 frames. After 30 more frames the four particles still live; 10 more
    // bring even the one emitted last, in frame 4, to its full 40.
    world.runFrames(30);
    EXPECT_EQ(sparks.particleCount(), 4) << "lifetime 5 s";
    world.runFrames(10);
    EXPECT_FALSE(flash.isAlive());

    // With false the call affects this effect alone, neither the parent above nor the child below.
    smoke.play(false);
    EXPECT_FALSE(flash.isPlaying());
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_FALSE(sparks.isPlaying());
    // Lets Smoke emit a particle first, so the clearing stop has something to remove and must
    // still read as stopped at once.
    world.step();
    smoke.stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(smoke.isStopped());
}

TEST_F(Particles, PlayingAgainDoesNotRestart) {
    ParticleSystem& ps = effect("effect");
    ps.emissionRate = 8.f;
    ps.play();
    world.runFrames(3);
    ps.play();
    world.step();
    // Three frames before the second play() and one after make 4 x 0.125 = 0.5. A restart would
    // have set the clock back.
    EXPECT_FLOAT_EQ(ps.time(), 0.5f);
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(Particles, EffectsPlayedBeforeTheirObjectIsShownRunOnceShown) {
    GameObject& flash = world.create("ShotParticle");
    flash.setActive(false);
    auto& first = flash.addComponent<ParticleSystem>();
    first.playOnAwake = false;
    first.burstCount = 3;
    first.emissionRate = 0.f;
    // Called while the object is inactive. The request must be kept and carried out once the
    // object is shown.
    first.play();
    flash.setActive(true);
    world.step();
    EXPECT_EQ(first.particleCount(), 3);

    flash.setActive(false);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(first.particleCount(), 0) << "hiding the object clears its effects";
    // Showing the object again must not repeat the earlier play(), which hiding has ended.
    flash.setActive(true);
    world.step();
    EXPECT_FALSE(first.isPlaying()) << "without playOnAwake it waits to be played";
}

TEST_F(Particles, PlayOnAwakePlaysWhenShown) {
    GameObject& go = world.create("effect");
    // Hidden before the component is added, so the default playOnAwake cannot act until the object
    // is shown. It then plays at once, without a frame in between.
    go.setActive(false);
    auto& ps = go.addComponent<ParticleSystem>();
    EXPECT_FALSE(ps.isPlaying());
    go.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(Particles, GameTimeStopsThemWhilePausedUnlessUnscaled) {
    ParticleSystem& scaled = effect("scaled");
    ParticleSystem& unscaled = effect("unscaled");
    unscaled.useUnscaledTime = true;
    for (ParticleSystem* p : {&scaled, &unscaled}) {
        p->emissionRate = 8.f;
        p->play();
    }
    Time::setTimeScale(0.f);
    world.runFrames(4);
    EXPECT_EQ(scaled.particleCount(), 0);
    EXPECT_EQ(unscaled.particleCount(), 4);
}

TEST_F(Particles, ParticlesLeaveWithinTheConeAtTheirSpeed) {
    ParticleSystem& ps = effect("cone");
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.shapeAngle = 30.f;
    ps.startSpeed = 4.f;
    ps.transform().setPosition({10, 0, 0});
    // A quarter turn about y swings the forward axis onto +x, so the cone is measured against
    // kRight below.
    ps.transform().setRotation(math::euler(0, 90, 0));
    // Emits at once, without play() or a frame, so the particles are still at the object's
    // position. World space lets that position be compared directly.
    ps.emit(50);
    for (const auto& p : ps.particles()) {
        EXPECT_EQ(p.position, Vec3(10, 0, 0));
        EXPECT_NEAR(math::magnitude(p.velocity), 4.f, 1e-4f);
        EXPECT_LE(math::angle(p.velocity, math::kRight), 30.f + 1e-3f);
    }
}

TEST_F(Particles, LocalParticlesMoveWithTheirObjectAndGravityPulls) {
    ParticleSystem& ps = effect("local");
    ps.startSpeed = 0.f;
    ps.gravityModifier = 1.f;
    ps.emit(1);
    world.step();
    EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f * 0.125f, 1e-4f);
    ps.transform().setPosition({0, 5, 0});
    // Gravity changes the velocity before the particle moves, so the first frame already drops it
    // by 9.81 x 0.125 x 0.125, about 0.153. Moving the object up by 5 afterwards carries the
    // particle along.
    EXPECT_NEAR(ps.worldPosition(ps.particles()[0]).y, 5.f - 9.81f * 0.125f * 0.125f, 1e-4f);
}

TEST_F(Particles, OwnRandomNumbersLeaveTheGamesSequenceAlone) {
    const Random::State before = Random::state();
    ParticleSystem& a = effect("same");
    ParticleSystem& b = effect("same");
    ParticleSystem& c = effect("different");
    // Has the same name as c, so the difference between the two at the end can come only from the
    // seed.
    ParticleSystem& seeded = effect("different");
    seeded.randomSeed = 77;
    for (ParticleSystem* p : {&a, &b, &c, &seeded}) {
        // Opens the cone to all directions, so different random numbers show up as different
        // velocities.
        p->shapeAngle = 180.f;
        p->emit(3);
    }
    const Random::State after = Random::state();
    EXPECT_EQ(std::vector<std::uint32_t>(before.s, before.s + 4),
              std::vector<std::uint32_t>(after.s, after.s + 4));
    // Effects of the same name draw the same numbers. Comparing the third particle shows that the
    // sequences agree beyond their first draw.
    EXPECT_EQ(a.particles()[2].velocity, b.particles()[2].velocity);
    EXPECT_NE(a.particles()[2].velocity, c.particles()[2].velocity);
    EXPECT_NE(c.particles()[2].velocity, seeded.particles()[2].velocity);
}

}  // namespace
}  // namespace bs
