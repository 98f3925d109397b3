/*
 * Checks which listener the mix is heard from and how the global pause and volume reach the
 * backend. Listeners and sources are added to a test world, time is advanced by steps, and the
 * results are read from the fixture's backend or from the source itself.
 */
#include "platform/audio/AudioListener.h"

#include <gtest/gtest.h>

#include "AudioScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace bs {
namespace {

class AudioListenerTest : public audiotest::AudioScene {};

TEST_F(AudioListenerTest, TheMixIsHeardFromTheLatestEnabledListener) {
    GameObject& menuCamera = world.create("menu camera");
    menuCamera.transform().setPosition({1, 2, 3});
    AudioListener& first = menuCamera.addComponent<AudioListener>();
    world.step();
    EXPECT_EQ(AudioListener::current(), &first);
    EXPECT_EQ(backend->listenerPosition(), Vec3(1, 2, 3));

    GameObject& gameCamera = world.create("game camera");
    gameCamera.transform().setPosition({0, 10, -5});
    gameCamera.addComponent<AudioListener>();
    world.step();
    EXPECT_EQ(backend->listenerPosition(), Vec3(0, 10, -5));

    destroy(gameCamera);
    world.step();
    // With the newer listener gone, the older one takes over again without being re-enabled.
    EXPECT_EQ(AudioListener::current(), &first);
    EXPECT_EQ(backend->listenerPosition(), Vec3(1, 2, 3));
    first.setEnabled(false);
    // No step is run in between: disabling the last listener must take effect at once.
    EXPECT_EQ(AudioListener::current(), nullptr);
}

TEST_F(AudioListenerTest, PauseHoldsEverySourceUntilResumed) {
    AudioSource* music = nullptr;
    object("music", [&](GameObject& go) {
        music = &go.addComponent<AudioSource>();
        music->setClip(theme);
    });
    world.runSeconds(0.5f);
    // The track was never started by an explicit call, so this position also depends on the source
    // starting by itself.
    const float at = music->time();

    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(backend->listenerPaused());
    world.runSeconds(3.f);
    EXPECT_TRUE(music->isPlaying()) << "a held track is not a finished one";
    EXPECT_FLOAT_EQ(music->time(), at);

    AudioListener::setPause(false);
    world.runSeconds(0.25f);
    // Resuming goes on from the held position: the three paused seconds must not be counted.
    EXPECT_NEAR(music->time(), at + 0.25f, 0.02f);
}

TEST_F(AudioListenerTest, VolumeIsGlobalAndClamped) {
    AudioListener::setVolume(0.4f);
    EXPECT_FLOAT_EQ(backend->listenerVolume(), 0.4f);
    AudioListener::setVolume(7.f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

}  // namespace
}  // namespace bs
