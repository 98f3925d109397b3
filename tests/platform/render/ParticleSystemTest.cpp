/*
 * Runs particle effects in a small test world and checks their emission, lifetimes, nested play
 * and stop, motion, enabled list and random numbers. The fixture owns the world, and its effect()
 * builds a system that stays silent until a test sets its fields and starts it with play() or puts
 * particles in directly with emit(). The test then steps the world and reads the particles back. A
 * frame lasts 0.125 s, so a rate of 8 a second gives one particle a frame and the expected counts
 * follow from the frame numbers. The time scale is shared by every system, so loops that change it
 * put it back to 1 before their next round.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    o.frameStep = 0.125f;
    o.fixedStep = 0.125f;
    return o;
}

// GoogleTest builds a new fixture for each test, so the world and its objects are not carried from
// one test to the next.
class Particles : public ::testing::Test {
protected:
    Particles() : world(eighthSecondFrames()) {}

    // The fields are set between creating the object and finishConstruction(), because playOnAwake
    // is on by default and would start the effect once its object is live. With a rate of zero, a
    // test gets the particles it asks for and no steady stream besides.
    ParticleSystem& effect(const std::string& name, Transform* parent = nullptr) {
        GameObject& go = world.engine().createHeldGameObject(name, parent);
        auto& ps = go.addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionRate = 0.f;
        world.engine().finishConstruction(go);
        return ps;
    }

    Engine& engine() { return world.engine(); }

    test::TestWorld world;
};

// One row of the table: the settings, how long to run, and what must hold afterwards. Times are in
// seconds and the rate is in particles a second.
struct CountCase {
    const char* name;
    float emissionRate;
    int burstCount;
    float startLifetime;
    bool looping;
    float duration;
    float startDelay;
    int maxParticles;
    // Frames of 0.125 s run after play(), so 8 of them make one second.
    int frames;
    int count;
    // Whether the system still counts as playing after the last frame. A one-shot does so until
    // its duration is over and its last particle is gone.
    bool playing;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CountCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

// Particles is a plain fixture, so the parameter comes in through WithParamInterface rather than
// TestWithParam, which would bring in a second testing::Test base.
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
    ps.play();
    EXPECT_EQ(ps.particleCount(), 0) << "emission starts with the next update";
    world.runFrames(c.frames);
    EXPECT_EQ(ps.particleCount(), c.count);
    EXPECT_EQ(ps.isPlaying(), c.playing);
}

// A particle emitted in frame k dies in frame k plus its lifetime in frames. In
// OneShotWaitsForItsLastParticle, eight leave in frames 1 to 8 and live 16 frames, so by frame 20
// the first four are gone and four remain. In LoopingBurstsEveryCycle a cycle is 4 frames, so
// bursts of 3 come in frames 1, 5 and 9. In DelayThenEmits the delay takes 4 of the 6 frames and
// leaves 2 particles. In MaxParticlesCaps 10 a frame are due, but 5 is the limit.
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

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ParticleSystem, ParticleCounts, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sparks hangs two levels below Flash, which shows that the calls go through the whole subtree and
// not just the direct children. Other has no parent among them and must stay untouched.
TEST_F(Particles, PlayAndStopReachTheNestedEffects) {
    ParticleSystem& flash = effect("Flash");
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
    // This makes 34 frames, or 4.25 s, so even the particle from the first frame is younger than 5
    // s. The next 10 frames reach frame 44, where the one emitted in frame 4 has lived its 40
    // frames.
    world.runFrames(30);
    EXPECT_EQ(sparks.particleCount(), 4) << "lifetime 5 s";
    world.runFrames(10);
    EXPECT_FALSE(flash.isAlive());

    // Passing false limits the call to this one system: neither the parent nor the child starts.
    smoke.play(false);
    EXPECT_FALSE(flash.isPlaying());
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_FALSE(sparks.isPlaying());
    world.step();
    // The step before has given Smoke a particle. A plain stop would leave it living, so
    // isStopped() holds at once only because the particles are cleared too.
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
    // Four frames of 0.125 s in all. Had the second play() restarted the effect, the time would be
    // 0.125.
    EXPECT_FLOAT_EQ(ps.time(), 0.5f);
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(Particles, EffectsPlayedBeforeTheirObjectIsShownRunOnceShown) {
    GameObject& flash = world.create("ShotParticle");
    // The object is hidden before the component is added, so play() reaches a system that has not
    // been enabled yet. The request must be kept until the object is shown.
    flash.setActive(false);
    auto& first = flash.addComponent<ParticleSystem>();
    first.playOnAwake = false;
    first.burstCount = 3;
    first.emissionRate = 0.f;
    first.play();
    flash.setActive(true);
    world.step();
    EXPECT_EQ(first.particleCount(), 3);

    // Hiding drops the play state along with the particles, so the earlier play() is used up and
    // showing the object again does not repeat the burst.
    flash.setActive(false);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(first.particleCount(), 0) << "hiding the object clears its effects";
    flash.setActive(true);
    world.step();
    EXPECT_FALSE(first.isPlaying()) << "without playOnAwake it waits to be played";
}

TEST_F(Particles, PlayOnAwakePlaysWhenShown) {
    GameObject& go = world.create("effect");
    go.setActive(false);
    // playOnAwake is left at its default here, which is on. It takes effect when the object
    // becomes active, not when the component is added.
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
    // A quarter turn about y points the object's forward axis along +x, so the angles below are
    // measured from kRight.
    ps.transform().setRotation(math::euler(0, 90, 0));
    // No frame runs after this, so the particles are still exactly at the object's position and
    // their velocities hold no gravity.
    ps.emit(50);
    for (const auto& p : ps.particles()) {
        EXPECT_EQ(p.position, Vec3(10, 0, 0));
        EXPECT_NEAR(math::magnitude(p.velocity), 4.f, 1e-4f);
        EXPECT_LE(math::angle(p.velocity, math::kRight), 30.f + 1e-3f);
    }
}

// The velocity is updated before the position, so one frame already moves the particle by 9.81 *
// 0.125 * 0.125, about 0.153 down. The object is lifted to 5 after that frame, and the particle
// must come along to about 4.847 without another step.
TEST_F(Particles, LocalParticlesMoveWithTheirObjectAndGravityPulls) {
    ParticleSystem& ps = effect("local");
    ps.startSpeed = 0.f;
    ps.gravityModifier = 1.f;
    ps.emit(1);
    world.step();
    EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f * 0.125f, 1e-4f);
    ps.transform().setPosition({0, 5, 0});
    EXPECT_NEAR(ps.worldPosition(ps.particles()[0]).y, 5.f - 9.81f * 0.125f * 0.125f, 1e-4f);
}

// The lifetime is taken from startLifetime at each emit(), and the shortest-lived batch sits in
// the middle, so removal has to close a gap without reordering the others.
TEST_F(Particles, EachBatchDiesWhenItsOwnLifetimeIsUpAndTheRestKeepTheirOrder) {
    ParticleSystem& ps = effect("batches");
    for (const auto& [count, lifetime] : {std::pair{3, 1.f}, std::pair{2, 0.25f}, std::pair{4, 0.5f}}) {
        ps.startLifetime = lifetime;
        ps.emit(count);
    }
    // Frames of 0.125 s: the 0.25 s batch goes with the second, the 0.5 s one with the fourth, the
    // 1 s one with the eighth.
    const int counts[] = {9, 7, 7, 3, 3, 3, 3, 0};
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame + 1);
        world.step();
        ASSERT_EQ(ps.particleCount(), counts[frame]);
        if (frame == 2) {
            std::vector<float> left;
            for (const auto& p : ps.particles()) left.push_back(p.remainingLifetime);
            // After three frames, 0.375 s are gone: the batch of 1 s has 0.625 left and the batch
            // of 0.5 s has 0.125, with the three older particles still in front.
            EXPECT_EQ(left, (std::vector<float>{0.625f, 0.625f, 0.625f, 0.125f, 0.125f, 0.125f, 0.125f}));
        }
    }
    EXPECT_TRUE(ps.isStopped());
}

// Each frame: velocity += gravity * dt, then position += velocity * dt, with gravity turned into the
// object's space when the particles live there; checked to the bit against the previous frame.
TEST_F(Particles, EveryFrameMovesTheParticlesByTheRuleToTheBit) {
    for (const auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        SCOPED_TRACE(space == ParticleSystem::SimulationSpace::World ? "world" : "local");
        ParticleSystem& ps = effect("euler");
        ps.simulationSpace = space;
        ps.gravityModifier = 1.3f;
        // The 20 frames add up to 1.75 s of game time, so no particle dies and index i means the
        // same particle before and after the step.
        ps.startLifetime = 100.f;
        ps.shapeAngle = 60.f;
        ps.emit(5);
        const float scales[] = {1.f, 0.5f, 0.f, 1.7f, 0.3f};
        for (int frame = 0; frame < 20; ++frame) {
            // The object turns before the step, so in local space gravity must be converted with
            // the rotation of this very frame.
            ps.transform().setRotation(math::euler(7.f * frame, 11.f * frame, 3.f * frame));
            // This has to be a copy, since the step changes the system's particles.
            const std::vector<ParticleSystem::Particle> before = ps.particles();
            Time::setTimeScale(scales[frame % 5]);
            world.step();
            // Read after the step, so it is the scaled time that this step used. It is zero in the
            // frames with scale 0, where the particles must stay exactly as they were.
            const float dt = Time::deltaTime();
            Vec3 gravity{0.f, -9.81f * ps.gravityModifier, 0.f};
            if (space == ParticleSystem::SimulationSpace::Local)
                gravity = glm::inverse(ps.transform().rotation()) * gravity;
            ASSERT_EQ(ps.particles().size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i) {
                Vec3 v = before[i].velocity, p = before[i].position;
                float left = before[i].remainingLifetime;
                if (dt > 0.f) {
                    v += gravity * dt;
                    p += v * dt;
                    left -= dt;
                }
                EXPECT_EQ(ps.particles()[i].velocity, v) << "particle " << i << ", frame " << frame;
                EXPECT_EQ(ps.particles()[i].position, p) << "particle " << i << ", frame " << frame;
                EXPECT_EQ(ps.particles()[i].remainingLifetime, left) << "particle " << i << ", frame " << frame;
            }
        }
        Time::setTimeScale(1.f);
        engine().destroy(ps.gameObject());
    }
}

// Particles nobody looks at are moved only when looked at. A system read every frame and one read
// now and then must hold the same particles, to the bit, through turns of the object, changes of
// time scale (a pause included), emission with lifetimes that change between batches, and runs longer
// than the steps a system holds back.
TEST_F(Particles, ParticlesLookedAtSeldomMatchThoseLookedAtEveryFrame) {
    struct Case {
        const char* name;
        ParticleSystem::SimulationSpace space;
        float lifetime;  // of the first batches; later ones live shorter and longer
        int frames;
        // The seldom-read system has its particles compared once in this many frames, and once
        // more in the last frame.
        int lookEvery;
    };
    // In the last case the spacing between neighbouring floats near 1e9 is 64, so subtracting a
    // frame of at most 0.25 s rounds back to the same value.
    const Case cases[] = {
        {"local, short lives", ParticleSystem::SimulationSpace::Local, 1.f, 60, 7},
        {"world, short lives", ParticleSystem::SimulationSpace::World, 1.f, 60, 13},
        // 10 s at 8 frames a second: the oldest batches die while the steps held back pile up.
        {"local, lives past the held steps", ParticleSystem::SimulationSpace::Local, 10.f, 300, 290},
        // 40 s: nothing dies before the steps held back run out.
        {"world, lives past the held steps", ParticleSystem::SimulationSpace::World, 40.f, 400, 190},
        // So long that a frame does not change the lifetime left: batches of different frames must
        // still be told apart.
        {"world, lives too long to count down", ParticleSystem::SimulationSpace::World, 1e9f, 120, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* pair[2] = {&effect("watched"), &effect("seldom")};
        for (ParticleSystem* ps : pair) {
            ps->simulationSpace = c.space;
            // Without a seed the sequence depends on the object's name. The two names differ here,
            // so a common seed is needed for both to throw the same particles.
            ps->randomSeed = 99;
            ps->gravityModifier = 0.7f;
            ps->startLifetime = c.lifetime;
            ps->emissionRate = 6.f;
            ps->burstCount = 4;
            ps->duration = 2.f;
            ps->looping = true;
            ps->shapeAngle = 45.f;
            ps->maxParticles = 10000;
            ps->play();
        }
        const float scales[] = {1.f, 1.f, 0.25f, 0.f, 2.f, 1.f, 0.5f};
        for (int frame = 0; frame < c.frames; ++frame) {
            for (ParticleSystem* ps : pair) {
                ps->transform().setPositionAndRotation({0.5f * frame, 0.f, 0.f}, math::euler(3.f * frame, 5.f * frame, 0.f));
                // The matching frames are 5, 16, 27 and so on, alternately odd and even, so the
                // lifetime switches between 0.4 and 1.6 times the base. Later batches can then die
                // before earlier ones.
                if (frame % 11 == 5) ps->startLifetime = c.lifetime * (frame % 2 ? 0.4f : 1.6f);
                if (frame % 17 == 3) ps->emit(3);
            }
            Time::setTimeScale(scales[frame % 7]);
            world.step();
            // This call is also the look that brings the watched system up to date in every frame,
            // and it makes sure there is something to compare.
            ASSERT_FALSE(pair[0]->particles().empty()) << "frame " << frame;
            // The counts must agree in every frame, including those in which the seldom-read
            // system's particles are not read.
            ASSERT_EQ(pair[1]->particleCount(), pair[0]->particleCount()) << "frame " << frame;
            // With lookEvery 7 the comparison runs in frames 6, 13, 20 and so on, and in the last
            // frame, 59, so that the steps since the last look are checked too.
            if (frame % c.lookEvery != c.lookEvery - 1 && frame != c.frames - 1) continue;
            const auto& a = pair[0]->particles();
            const auto& b = pair[1]->particles();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i].position, b[i].position) << "particle " << i << ", frame " << frame;
                ASSERT_EQ(a[i].velocity, b[i].velocity) << "particle " << i << ", frame " << frame;
                ASSERT_EQ(a[i].remainingLifetime, b[i].remainingLifetime) << "particle " << i << ", frame " << frame;
                ASSERT_EQ(a[i].startLifetime, b[i].startLifetime) << "particle " << i << ", frame " << frame;
            }
        }
        Time::setTimeScale(1.f);
        for (ParticleSystem* ps : pair) engine().destroy(ps->gameObject());
    }
}

// The renderer draws the enabled systems in the order they were enabled.
TEST_F(Particles, TheEnabledListKeepsTheOrderOfEnablingThroughDisablesAndDestroys) {
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 12; ++i) systems.push_back(&effect("effect" + std::to_string(i)));
    std::vector<ParticleSystem*> expected = systems;
    // enabledSystems() is a static list, so the result is narrowed to the systems made here, in
    // the order in which the list holds them.
    const auto listed = [&] {
        std::vector<ParticleSystem*> out;
        for (ParticleSystem* p : ParticleSystem::enabledSystems())
            if (std::find(systems.begin(), systems.end(), p) != systems.end()) out.push_back(p);
        return out;
    };
    ASSERT_EQ(listed(), expected);
    // Disable and Enable act on the component, Hide and Show on its object. Both ways must take a
    // system out of the list and put it back at the end.
    enum class Act { Disable, Enable, Hide, Show, Destroy };
    // The list shrinks from twelve to 3, 0, 7 after the second Disable of the third row, grows to
    // 3, 0, 7, 1, 2, 4, 11 and ends without the 3. System 6 is destroyed and not used again.
    const std::pair<int, Act> acts[] = {
        {3, Act::Disable}, {0, Act::Disable}, {7, Act::Hide},    {3, Act::Enable},  {11, Act::Disable},
        {1, Act::Disable}, {2, Act::Hide},    {4, Act::Disable}, {5, Act::Disable}, {6, Act::Destroy},
        {8, Act::Disable}, {0, Act::Enable},  {7, Act::Show},    {9, Act::Disable}, {10, Act::Disable},
        {1, Act::Enable},  {2, Act::Show},    {4, Act::Enable},  {11, Act::Enable}, {3, Act::Disable},
    };
    for (const auto& [i, act] : acts) {
        ParticleSystem* ps = systems[static_cast<std::size_t>(i)];
        switch (act) {
            case Act::Disable: ps->setEnabled(false); break;
            case Act::Enable: ps->setEnabled(true); break;
            case Act::Hide: ps->gameObject().setActive(false); break;
            case Act::Show: ps->gameObject().setActive(true); break;
            case Act::Destroy: engine().destroy(ps->gameObject()); break;
        }
        if (act == Act::Enable || act == Act::Show)
            expected.push_back(ps);
        else
            expected.erase(std::remove(expected.begin(), expected.end(), ps), expected.end());
        SCOPED_TRACE(testing::Message() << "after system " << i);
        // No frame runs in this test, so the list must be right as soon as each call returns, for
        // destroy() too.
        ASSERT_EQ(listed(), expected);
    }
}

TEST_F(Particles, AnEffectLivesWhileAnyEffectBelowItHasParticles) {
    ParticleSystem& top = effect("Top");
    // Middle has no particles of its own, so the search must go on past an empty system to reach
    // Below.
    ParticleSystem& below = effect("Below", &effect("Middle", &top.transform()).transform());
    below.startLifetime = 0.5f;
    below.emit(2);
    // The lifetime of 0.5 s is four frames: the particles are seen after zero to three steps, and
    // the fourth step removes them. Nothing is played, so only particles can keep the effect
    // alive.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_FALSE(top.isAlive(false));
        EXPECT_TRUE(top.isAlive()) << "frame " << frame;
        world.step();
    }
    EXPECT_FALSE(top.isAlive());
}

// Systems of the same name draw the same numbers, a different name gives others, and randomSeed
// changes them even when the name is the same. All of that must leave the state of the shared
// generator as it was.
TEST_F(Particles, OwnRandomNumbersLeaveTheGamesSequenceAlone) {
    const Random::State before = Random::state();
    ParticleSystem& a = effect("same");
    ParticleSystem& b = effect("same");
    ParticleSystem& c = effect("different");
    ParticleSystem& seeded = effect("different");
    // The seed is set before the first emit(), so that all three particles come from it.
    seeded.randomSeed = 77;
    for (ParticleSystem* p : {&a, &b, &c, &seeded}) {
        // The directions are random only within the cone, so a wide one gives different sequences
        // room to show in the velocities.
        p->shapeAngle = 180.f;
        p->emit(3);
    }
    const Random::State after = Random::state();
    EXPECT_EQ(std::vector<std::uint32_t>(before.s, before.s + 4),
              std::vector<std::uint32_t>(after.s, after.s + 4));
    EXPECT_EQ(a.particles()[2].velocity, b.particles()[2].velocity);
    EXPECT_NE(a.particles()[2].velocity, c.particles()[2].velocity);
    EXPECT_NE(c.particles()[2].velocity, seeded.particles()[2].velocity);
}

}  // namespace
}  // namespace bs
