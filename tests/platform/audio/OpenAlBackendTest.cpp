/*
 * Checks the real OpenAL mixing by rendering into memory and measuring the samples. Time passes
 * only as frames are rendered, so positions and levels can be worked out from frame counts. Most
 * tests set up a source with a constant-level clip, change a setting, mix once to let the gain
 * ramp settle, then measure a second mix; skipping the first mix would measure the ramp. The
 * position test uses a rising ramp instead, whose value tells where playback is.
 */
#include "platform/audio/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.h"
#include "platform/audio/AudioClip.h"

namespace bs {
namespace {

// The clips and the device share this rate, so one mixed frame moves playback by one clip frame:
// 800 frames are 0.1 s.
constexpr int kRate = 8000;

struct Levels {
    float left = 0, right = 0;
    float peak() const { return std::max(left, right); }
};

// Mixes through the loopback device, so what the tests read is exactly what a sound card would get.
class OpenAlLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenAlBackend::openLoopback(kRate, &error);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use
        // backend without checking it.
        ASSERT_NE(backend, nullptr) << error;
    }

    // Peak levels of the last half of `frames` mixed frames: gain changes ramp in over the first few.
    Levels mix(int frames = 800) {
        const auto out = backend->render(frames);
        Levels l;
        // Samples are interleaved, left at 2 * i and right at 2 * i + 1. The first half of the
        // block is skipped.
        for (int i = frames / 2; i < frames; ++i) {
            l.left = std::max(l.left, std::abs(out[static_cast<std::size_t>(2 * i)]));
            l.right = std::max(l.right, std::abs(out[static_cast<std::size_t>(2 * i + 1)]));
        }
        return l;
    }

    // Looping is the default because the clips last just 1 s, and a test that mixes for longer
    // would otherwise fall silent for the wrong reason.
    AudioSourceId sourceWith(const std::shared_ptr<AudioClip>& clip, bool loop = true) {
        const AudioSourceId id = backend->createSource();
        backend->setClip(id, clip);
        backend->setLoop(id, loop);
        return id;
    }

    std::unique_ptr<OpenAlBackend> backend;
    std::shared_ptr<AudioClip> stereo = audiotest::constantClip("stereo", 0.8f, 1.f, kRate, 2);
    std::shared_ptr<AudioClip> mono = audiotest::constantClip("mono", 0.8f, 1.f, kRate, 1);
};

TEST_F(OpenAlLoopback, SourceAndListenerVolumesScaleTheMix) {
    // The expected level is the clip's 0.8 times both volumes. The last row asks for a source
    // volume of 2 and still expects 0.8, since source volume is capped at 1.
    struct Case {
        float source, listener, expected;
    } cases[] = {{1.f, 1.f, 0.8f},   {0.5f, 1.f, 0.4f}, {0.25f, 1.f, 0.2f}, {1.f, 0.5f, 0.4f},
                 {0.5f, 0.5f, 0.2f}, {1.f, 0.f, 0.f},   {0.f, 1.f, 0.f},    {2.f, 1.f, 0.8f}};
    const AudioSourceId id = sourceWith(stereo);
    backend->play(id);
    for (const auto& c : cases) {
        backend->setVolume(id, c.source);
        backend->setListenerVolume(c.listener);
        mix();
        const Levels l = mix();
        EXPECT_NEAR(l.left, c.expected, 1e-3f) << c.source << " x " << c.listener;
        EXPECT_NEAR(l.right, c.expected, 1e-3f) << c.source << " x " << c.listener;
    }
}

TEST_F(OpenAlLoopback, MonoClipAtHalfVolumeGivesHalfTheLevel) {
    const AudioSourceId id = sourceWith(mono);
    backend->play(id);
    const Levels full = mix();
    // Makes sure there is a signal to divide by below. The test compares levels as a ratio, so it
    // does not depend on how loud a mono clip comes out on two speakers.
    ASSERT_GT(full.peak(), 0.3f);
    EXPECT_NEAR(full.left, full.right, 1e-4f) << "a two-dimensional source is not panned";
    backend->setVolume(id, 0.5f);
    mix();
    EXPECT_NEAR(mix().peak() / full.peak(), 0.5f, 1e-3f);
}

TEST_F(OpenAlLoopback, PauseAndMuteSilenceAndPlaybackResumesWhereItWas) {
    const AudioSourceId id = sourceWith(stereo);
    backend->play(id);
    mix(800);
    backend->pause(id);
    EXPECT_FALSE(backend->isPlaying(id));
    EXPECT_TRUE(backend->isPaused(id));
    // Read after the pause, as the reference for both the held and the resumed position.
    const float heldAt = backend->time(id);
    EXPECT_EQ(mix(4000).peak(), 0.f);
    EXPECT_FLOAT_EQ(backend->time(id), heldAt);
    backend->unpause(id);
    EXPECT_NEAR(mix().left, 0.8f, 1e-3f);
    // The one mix since resuming was 800 frames, which is 0.1 s at 8000 Hz.
    EXPECT_NEAR(backend->time(id), heldAt + 0.1f, 1e-3f);

    backend->setMute(id, true);
    mix();
    EXPECT_EQ(mix().peak(), 0.f);
    EXPECT_TRUE(backend->isPlaying(id)) << "a muted source goes on playing";
    backend->setMute(id, false);
    mix();
    EXPECT_NEAR(mix().left, 0.8f, 1e-3f);
}

TEST_F(OpenAlLoopback, ListenerPauseHoldsEverySourceAndThenResumesThem) {
    const AudioSourceId a = sourceWith(stereo);
    const AudioSourceId b = sourceWith(stereo);
    backend->play(a);
    backend->setVolume(b, 0.25f);
    mix();
    backend->setListenerPaused(true);
    // Both calls below come after the listener pause, so they test sounds that start while it is
    // in force.
    backend->play(b);
    backend->playOneShot(a, stereo, 0.5f);
    EXPECT_EQ(mix(4000).peak(), 0.f);
    EXPECT_TRUE(backend->isPlaying(a));
    EXPECT_TRUE(backend->isPlaying(b)) << "started during the pause: held, not lost";
    EXPECT_EQ(backend->time(b), 0.f);

    // A source the game paused itself stays paused when the listener resumes.
    backend->pause(a);
    backend->setListenerPaused(false);
    mix();
    // Only b is heard, at 0.8 * 0.25 = 0.2. Pausing a also holds its one-shot, which would have
    // added 0.4.
    EXPECT_NEAR(mix().left, 0.2f, 1e-3f);
    backend->unpause(a);
    mix();
    // The sum is 1.4, so this also relies on render() returning levels above 1 unclipped.
    EXPECT_NEAR(mix().left, 0.8f + 0.4f + 0.2f, 2e-3f);
}

TEST_F(OpenAlLoopback, OneShotsOverlapUnderTheSourceVolume) {
    const AudioSourceId id = backend->createSource();
    backend->setVolume(id, 0.5f);
    backend->playOneShot(id, stereo, 0.5f);
    mix(400);
    // Clip level, source volume and shot scale multiply: 0.8 * 0.5 * 0.5 = 0.2. A second shot
    // doubles it.
    EXPECT_NEAR(mix().left, 0.2f, 1e-3f);
    backend->playOneShot(id, stereo, 0.5f);
    mix(400);
    EXPECT_NEAR(mix().left, 0.4f, 1e-3f);
    // Some 2400 of the first shot's 8000 frames have been mixed by now, so neither shot has ended.
    EXPECT_EQ(backend->oneShotCount(), 2);
    EXPECT_TRUE(backend->isPlaying(id));
    backend->setVolume(id, 0.f);
    mix();
    EXPECT_EQ(mix().peak(), 0.f);
    // Stopping a source also ends its one-shots, even though no main clip was ever set.
    backend->stop(id);
    EXPECT_EQ(backend->oneShotCount(), 0);
    EXPECT_FALSE(backend->isPlaying(id));
}

TEST_F(OpenAlLoopback, OneShotsEndByThemselvesAndTheOldestGivesWay) {
    const AudioSourceId id = backend->createSource();
    auto blip = audiotest::constantClip("blip", 0.1f, 0.05f, kRate, 2);
    backend->playOneShot(id, blip, 1.f);
    // The blip is 0.05 s or 400 frames long, so it runs out inside this mix.
    mix(800);
    backend->update(0.1f);
    EXPECT_EQ(backend->oneShotCount(), 0);
    EXPECT_FALSE(backend->isPlaying(id));

    // Starts six shots more than the limit. The count must stay at the limit, and the level below
    // must be that many shots of 0.8 * 0.01 = 0.008 each.
    for (int i = 0; i < OpenAlBackend::kMaxOneShots + 6; ++i) backend->playOneShot(id, stereo, 0.01f);
    EXPECT_EQ(backend->oneShotCount(), OpenAlBackend::kMaxOneShots);
    mix();
    EXPECT_NEAR(mix().left, OpenAlBackend::kMaxOneShots * 0.008f, 1e-3f);
}

TEST_F(OpenAlLoopback, PositionCanBeReadAndSet) {
    std::vector<float> ramp;
    // Each frame's value is its own position in seconds, written twice for the two channels, so a
    // mixed sample can be read as a time.
    for (int i = 0; i < kRate; ++i) ramp.insert(ramp.end(), 2, static_cast<float>(i) / kRate);
    const AudioSourceId id = sourceWith(AudioClip::fromSamples("ramp", ramp, 2, kRate), false);

    // Starting and resuming fade in over the first mix; the next frame mixed shows the position.
    auto nextValue = [&] { return backend->render(1)[0]; };
    backend->setTime(id, 0.25f);
    EXPECT_FLOAT_EQ(backend->time(id), 0.25f);
    backend->play(id);
    backend->render(200);
    EXPECT_NEAR(nextValue(), 0.25f + 200.f / kRate, 1e-3f) << "play() starts where the position was set";
    backend->render(599);
    // 200 + 1 + 599 = 800 frames since play(), so 0.25 s has become 0.35 s.
    EXPECT_NEAR(backend->time(id), 0.35f, 1e-3f);

    backend->setTime(id, 0.75f);
    EXPECT_NEAR(nextValue(), 0.75f, 1e-3f);
    // Reading the value above moved playback on by one frame.
    EXPECT_NEAR(backend->time(id), 0.75f + 1.f / kRate, 1e-3f);

    backend->pause(id);
    backend->setTime(id, 0.5f);
    backend->unpause(id);
    backend->render(200);
    EXPECT_NEAR(nextValue(), 0.5f + 200.f / kRate, 1e-3f) << "a paused source resumes from the new position";

    // A full second is more than what is left of the clip, and this source does not loop.
    backend->render(kRate);
    backend->update(1.f);
    EXPECT_FALSE(backend->isPlaying(id)) << "the clip has run out";
    EXPECT_EQ(backend->time(id), 0.f);
}

TEST_F(OpenAlLoopback, StopEndsPlaybackAndPlayRestarts) {
    const AudioSourceId id = sourceWith(stereo, false);
    backend->play(id);
    backend->render(4000);
    backend->stop(id);
    EXPECT_FALSE(backend->isPlaying(id));
    // Stopping rewinds, unlike pausing, so the next play() starts from the beginning.
    EXPECT_EQ(backend->time(id), 0.f);
    EXPECT_EQ(mix().peak(), 0.f);
    backend->play(id);
    backend->render(400);
    // 400 frames at 8000 Hz are 0.05 s, which shows that nothing of the 4000 frames before the
    // stop was kept.
    EXPECT_NEAR(backend->time(id), 0.05f, 1e-3f);
    backend->render(4000);
    backend->play(id);
    EXPECT_EQ(backend->time(id), 0.f) << "play() on a playing source starts over";
}

TEST_F(OpenAlLoopback, OnlyPositionedSourcesAreAttenuatedAndPanned) {
    const AudioSourceId flat = sourceWith(mono);
    backend->play(flat);
    const float reference = mix().peak();
    // At spatial blend 0 the position is stored but must not affect the sound.
    backend->setPosition(flat, {50, 0, 0});
    mix();
    const Levels far2d = mix();
    EXPECT_NEAR(far2d.left, reference, 1e-4f);
    EXPECT_NEAR(far2d.right, reference, 1e-4f);

    // Facing forward (+z) as a camera does, +x is on the right.
    backend->setListenerPose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    backend->setSpatialBlend(flat, 1.f);
    mix();
    const Levels far3d = mix();
    // With distance attenuation from 1 m, a source 50 m away falls far below a tenth of the
    // reference.
    EXPECT_LT(far3d.peak(), reference / 10) << "50 m away with reference distance 1";
    EXPECT_GT(far3d.right, far3d.left * 2) << "a source on the right (+x) sounds on the right";

    // The listener now stands 1 m behind the source and faces it, so neither distance nor panning
    // takes much away.
    backend->setListenerPose({50, 0, -1}, {0, 0, 1}, {0, 1, 0});
    mix();
    EXPECT_GT(mix().peak(), reference / 2) << "the listener moved next to it";
}

TEST_F(OpenAlLoopback, OneBufferPerLiveClip) {
    const AudioSourceId a = sourceWith(stereo);
    const AudioSourceId b = sourceWith(stereo);
    backend->playOneShot(a, stereo, 1.f);
    // Two sources and a one-shot play the same clip and share one buffer.
    EXPECT_EQ(backend->bufferCount(), 1u);
    backend->setClip(b, mono);
    EXPECT_EQ(backend->bufferCount(), 2u);

    backend->setClip(b, nullptr);
    // The source let go of the clip above and this drops the fixture's own reference, so the clip
    // dies here. Without both, its buffer would rightly stay and the count would be 3.
    mono.reset();
    auto other = audiotest::constantClip("other", 0.1f, 0.1f, kRate);
    backend->setClip(b, other);
    EXPECT_EQ(backend->bufferCount(), 2u) << "the released clip's buffer was freed";
}

TEST_F(OpenAlLoopback, CallsOnUnknownSourcesAreHarmless) {
    backend->play(12345);
    backend->setTime(12345, 1.f);
    backend->playOneShot(12345, stereo, 1.f);
    EXPECT_FALSE(backend->isPlaying(12345));
    const AudioSourceId id = backend->createSource();
    backend->play(id);
    EXPECT_FALSE(backend->isPlaying(id)) << "no clip, nothing to play";
    backend->destroySource(id);
    // Destroying the same id twice must be as harmless as using one that was never created.
    backend->destroySource(id);
    EXPECT_EQ(mix().peak(), 0.f);
}

TEST(OpenAlBackends, TwoBackendsMixIndependently) {
    auto first = OpenAlBackend::openLoopback(kRate);
    auto second = OpenAlBackend::openLoopback(kRate);
    ASSERT_TRUE(first && second);
    auto clip = audiotest::constantClip("c", 0.5f, 1.f, kRate, 2);
    const AudioSourceId id = first->createSource();
    first->setClip(id, clip);
    first->play(id);
    // Silences the second backend alone; if the setting leaked across, the first would lose its
    // 0.5 level.
    second->setListenerVolume(0.f);
    const auto a = first->render(400);
    const auto b = second->render(400);
    // Index 700 is the left sample of frame 350, late enough in the block for the starting ramp to
    // be over.
    EXPECT_NEAR(a[700], 0.5f, 1e-3f);
    EXPECT_EQ(*std::max_element(b.begin(), b.end()), 0.f);
}

}  // namespace
}  // namespace bs
