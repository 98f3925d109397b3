/*
 * Tests the null backend directly, without an engine: calls are logged as records, and playback
 * positions move only when update() is given time. The fixture's run() supplies that time in small
 * steps, so every expected position follows from the clip length and the seconds run. The clips
 * have 1000 frames per second, which makes one frame one millisecond.
 */
#include "platform/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/audio/AudioClip.h"

namespace bs {
namespace {

using Kind = AudioRecord::Kind;

class NullAudioBackendTest : public ::testing::Test {
protected:
    NullAudioBackend backend;
    std::shared_ptr<AudioClip> music = audiotest::constantClip("theme", 0.5f, 2.f, 1000);
    std::shared_ptr<AudioClip> shot = audiotest::constantClip("shoot1", 0.5f, 0.25f, 1000);
    // Has to stay below backend, since members are initialized in the order they are declared.
    AudioSourceId id = backend.createSource();

    void run(float seconds, float step = 0.05f) {
        // The small margin keeps rounding in the summed t from adding a step: 0.5 s at 0.05 s is
        // meant to be exactly ten updates.
        for (float t = 0; t < seconds - 1e-4f; t += step) backend.update(step);
    }
};

TEST_F(NullAudioBackendTest, RecordsPlaysWithTheirSettings) {
    backend.setClip(id, music);
    backend.setVolume(id, 0.3f);
    backend.setLoop(id, true);
    backend.setPosition(id, {1, 2, 3});
    backend.setSpatialBlend(id, 1.f);
    backend.play(id);
    backend.playOneShot(id, shot, 0.5f);
    backend.pause(id);
    backend.unpause(id);
    backend.stop(id);

    const auto& r = backend.records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].kind, Kind::Play);
    EXPECT_EQ(r[0].clip, "theme");
    EXPECT_FLOAT_EQ(r[0].volume, 0.3f);
    EXPECT_TRUE(r[0].loop);
    EXPECT_EQ(r[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(r[0].spatialBlend, 1.f);
    EXPECT_EQ(r[1].kind, Kind::OneShot);
    EXPECT_EQ(r[1].clip, "shoot1");
    // The record holds the effective volume, source times scale: 0.3 * 0.5 = 0.15.
    EXPECT_FLOAT_EQ(r[1].volume, 0.15f);
    EXPECT_EQ(r[2].kind, Kind::Pause);
    EXPECT_EQ(r[3].kind, Kind::Unpause);
    EXPECT_EQ(r[4].kind, Kind::Stop);
    EXPECT_FALSE(backend.isPlaying(id));
}

TEST_F(NullAudioBackendTest, PlaybackRunsOutLoopsAndHoldsWhilePaused) {
    backend.setClip(id, music);
    backend.play(id);
    run(0.5f);
    EXPECT_NEAR(backend.time(id), 0.5f, 1e-4f);
    backend.pause(id);
    EXPECT_FALSE(backend.isPlaying(id));
    EXPECT_TRUE(backend.isPaused(id));
    run(1.f);
    EXPECT_NEAR(backend.time(id), 0.5f, 1e-4f);
    backend.unpause(id);
    run(1.6f);
    EXPECT_FALSE(backend.isPlaying(id)) << "a two-second clip has ended after 2.1 s";
    // A clip that runs out goes back to the start instead of resting at its end.
    EXPECT_EQ(backend.time(id), 0.f);

    backend.setLoop(id, true);
    backend.play(id);
    run(2.5f);
    EXPECT_TRUE(backend.isPlaying(id));
    // The looping clip wraps at 2 s, so 2.5 s of playback leaves the position at 0.5 s.
    EXPECT_NEAR(backend.time(id), 0.5f, 1e-3f);
}

TEST_F(NullAudioBackendTest, ListenerPauseHoldsEverythingButCountsAsPlaying) {
    backend.setClip(id, music);
    backend.play(id);
    backend.setListenerPaused(true);
    // Longer than the 2 s clip, so playback that was not held would have ended.
    run(5.f);
    EXPECT_TRUE(backend.isPlaying(id));
    EXPECT_EQ(backend.time(id), 0.f);
    backend.setListenerPaused(false);
    run(0.25f);
    EXPECT_NEAR(backend.time(id), 0.25f, 1e-4f);
}

TEST_F(NullAudioBackendTest, OneShotsOverlapAndEndOnTheirOwn) {
    backend.playOneShot(id, shot, 1.f);
    run(0.1f);
    backend.playOneShot(id, shot, 1.f);
    EXPECT_EQ(backend.source(id)->oneShots.size(), 2u);
    EXPECT_TRUE(backend.isPlaying(id));
    run(0.2f);
    // The first shot has had 0.3 s of its 0.25 s and is gone; the second, begun 0.1 s later, has
    // had 0.2 s and ends in the next run.
    EXPECT_EQ(backend.source(id)->oneShots.size(), 1u);
    run(0.1f);
    EXPECT_FALSE(backend.isPlaying(id));
}

TEST_F(NullAudioBackendTest, PositionIsKeptInsideTheClipAndStartsTheNextPlay) {
    backend.setClip(id, music);
    struct Case {
        float asked, got;
    } cases[] = {{0.75f, 0.75f}, {-1.f, 0.f}, {std::nanf(""), 0.f}, {9.f, 1.999f}};
    for (const auto& c : cases) {
        backend.setTime(id, c.asked);
        EXPECT_NEAR(backend.time(id), c.got, 1e-4f) << c.asked;
    }
    backend.setTime(id, 1.5f);
    backend.play(id);
    EXPECT_NEAR(backend.records().back().time, 1.5f, 1e-4f);
    run(0.25f);
    EXPECT_NEAR(backend.time(id), 1.75f, 1e-4f);
    // The position set earlier served one start only; this play begins at 0 and not at 1.5 s
    // again.
    backend.play(id);
    EXPECT_EQ(backend.time(id), 0.f) << "play() on a playing source starts over";
}

TEST_F(NullAudioBackendTest, UnknownSourcesAndMissingClipsDoNothing) {
    // The source exists but has no clip yet, so nothing is recorded; 999 was never handed out as
    // an id.
    backend.play(id);
    backend.playOneShot(id, nullptr, 1.f);
    backend.play(999);
    backend.setTime(999, 1.f);
    EXPECT_TRUE(backend.records().empty());
    EXPECT_FALSE(backend.isPlaying(999));
    backend.destroySource(id);
    // The id is dead after destroySource(), and using it must not bring the source back.
    backend.setClip(id, music);
    backend.play(id);
    EXPECT_TRUE(backend.records().empty());
    EXPECT_EQ(backend.sourceCount(), 0u);
}

}  // namespace
}  // namespace bs
