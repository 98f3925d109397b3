/*
 * Drives a placed sound source through start, delay, looping, pause and removal, and judges it by
 * the plays the null mixer recorded. place() configures the component on a held object and then
 * releases it, so its start-up sees the final fields. The tests advance game time with
 * world.step() or runSeconds() and compare the recorded clip names, the source's state and whether
 * the object still exists.
 */
#include "services/CustomAudioSource.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioServiceFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace {

using Kind = bs::AudioRecord::Kind;

class CustomAudioSourceTest : public audiotest::AudioServiceTest {
protected:
    // The two raw pointers are good only while the object lives. The Ref turns false once the
    // object is destroyed, so tests of removal look at that alone.
    struct Placed {
        bs::AudioSource* source;
        CustomAudioSource* placed;
        bs::Ref<bs::GameObject> object;
    };
    // Without a source, p.source stays null. With one, the engine's own play on awake is switched
    // off, so a recorded play comes from the component under test.
    template <class F>
    Placed place(F&& configure, bool withSource = true) {
        Placed p{};
        bs::GameObject& go = world.engine().createHeldGameObject("Placed");
        if (withSource) {
            p.source = &go.addComponent<bs::AudioSource>();
            p.source->setPlayOnAwake(false);
            p.source->setClip(bell);
            p.source->setVolume(0.8f);
        }
        p.placed = &go.addComponent<CustomAudioSource>();
        configure(*p.placed);
        world.engine().finishConstruction(go);
        p.object = go;
        return p;
    }
    std::vector<std::string> plays() const {
        std::vector<std::string> out;
        for (const auto& r : recordsOf(Kind::Play)) out.push_back(r.clip);
        return out;
    }
    std::shared_ptr<bs::AudioClip> bell = clip("bell", 0.5f);
};

TEST_F(CustomAudioSourceTest, AutoPlayAtOnceOrAfterItsDelayInGameTime) {
    Placed now = place([](CustomAudioSource& c) { c.IsAutoPlay = true; });
    world.step();
    EXPECT_EQ(plays(), std::vector<std::string>{"bell"});
    EXPECT_FLOAT_EQ(now.placed->preferredVolume, 0.8f);
    // The first object and its records go, so that the plays counted below belong to the delayed
    // one.
    bs::destroy(*now.object);
    backend->clearRecords();

    Placed later = place([](CustomAudioSource& c) {
        c.IsAutoPlay = true;
        c.DelayedStart = 1.f;
    });
    world.step();
    EXPECT_FALSE(later.source->enabled()) << "off until its start";
    bs::Time::setTimeScale(0.f);
    world.runSeconds(2.f);
    EXPECT_TRUE(plays().empty()) << "the delay stops while the game is paused";
    bs::Time::setTimeScale(1.f);
    // Two real seconds at time scale 0 used up none of the delay; 1.1 s of game time now covers
    // the 1 s asked for.
    world.runSeconds(1.1f);
    EXPECT_EQ(plays(), std::vector<std::string>{"bell"});
    EXPECT_TRUE(later.source->enabled());
}

TEST_F(CustomAudioSourceTest, WithoutAutoPlayItIsSilentUntilAsked) {
    Placed p = place([](CustomAudioSource&) {});
    world.runSeconds(1.f);
    EXPECT_TRUE(plays().empty());
    EXPECT_FALSE(p.source->enabled());
    p.placed->Play();
    EXPECT_EQ(plays(), std::vector<std::string>{"bell"});
}

TEST_F(CustomAudioSourceTest, FollowsTheSoundSwitchAndVolume) {
    Placed p = place([](CustomAudioSource& c) { c.IsAutoPlay = true; });
    world.step();
    UserSettings::SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(p.source->volume(), 0.8f * 0.5f);
    UserSettings::SetSoundEnabled(false);
    EXPECT_FALSE(p.source->enabled());
    backend->clearRecords();
    p.placed->Play();
    EXPECT_TRUE(plays().empty()) << "switched off: the play only disables the source";
    UserSettings::SetSoundEnabled(true);
    EXPECT_TRUE(p.source->enabled());
}

TEST_F(CustomAudioSourceTest, ACustomLoopPlaysRandomClipsOfItsListAtItsInterval) {
    Placed p = place([&](CustomAudioSource& c) {
        c.IsAutoPlay = true;
        c.IsCustomLoop = true;
        c.LoopInterval = 1.f;
        c.LoopSounds = {clip("wave1", 0.3f), clip("wave2", 0.3f)};
    });
    // Plays fall at about 0, 1, 2 and so on to 10 s, which makes 11. The last 0.3 s clip has ended
    // by 10.5 s, so the pause below finds nothing sounding and leaves isNeedToContinue false.
    world.runSeconds(10.5f);
    const auto played = plays();
    EXPECT_EQ(played.size(), 11u);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), (std::set<std::string>{"wave1", "wave2"}));

    p.placed->Pause();
    EXPECT_FALSE(p.placed->isNeedToContinue) << "nothing was sounding";
    backend->clearRecords();
    world.runSeconds(3.f);
    EXPECT_TRUE(plays().empty()) << "the pause cancels the loop";
}

TEST_F(CustomAudioSourceTest, PauseAndResumeContinueASoundingClip) {
    Placed p = place([](CustomAudioSource& c) { c.IsAutoPlay = true; });
    world.step();
    p.placed->Pause();
    EXPECT_TRUE(p.placed->isNeedToContinue);
    EXPECT_FALSE(p.source->isPlaying());
    p.placed->Resume();
    EXPECT_FALSE(p.placed->isNeedToContinue);
    EXPECT_TRUE(p.source->isPlaying());
    // Resuming counts as a new play in the mixer's records: one from the start and one from
    // Resume().
    EXPECT_EQ(plays().size(), 2u);
}

TEST_F(CustomAudioSourceTest, DestroyOnEndRemovesTheObjectASecondAfterTheClip) {
    Placed p = place([](CustomAudioSource& c) {
        c.IsAutoPlay = true;
        c.IsDestroyOnEnd = true;
    });
    // The clip lasts 0.5 s and the object stays one second more, so it goes at about 1.5 s: still
    // there at 1.4, gone at 1.6.
    world.runSeconds(1.4f);
    EXPECT_TRUE(p.object);
    world.runSeconds(0.2f);
    EXPECT_FALSE(p.object);

    Placed stopped = place([](CustomAudioSource& c) {
        c.IsAutoPlay = true;
        c.IsDestroyOnEnd = true;
    });
    world.step();
    // Stop() does not wait for that extra second: the object is gone when the call returns, and
    // stopped.placed must not be used again.
    stopped.placed->Stop();
    EXPECT_FALSE(stopped.object);
}

TEST_F(CustomAudioSourceTest, WithoutAnAudioSourceTheObjectGoes) {
    Placed p = place([](CustomAudioSource& c) { c.IsAutoPlay = true; }, false);
    world.step();
    EXPECT_FALSE(p.object);
}

}  // namespace
