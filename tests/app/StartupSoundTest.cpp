/*
 * Checks what is heard on the road from the start-up scene to the battle and back. Most checks
 * read the null mixer's record, filtered by kind: plays for the music, one-shots for clicks and
 * shots. The fixture installs that mixer before its world starts, so sounds of the first frames
 * are recorded too. The last test stands apart from the fixture and measures real samples from a
 * loopback device instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/StartFlow.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Settings.h"
#include "services/CustomMusicSource.h"
#include "services/MusicPlayer.h"
#include "services/SoundPlayer.h"
#include "services/UserSettings.h"
#include "support/StartupFlow.h"

namespace {

using Kind = bs::AudioRecord::Kind;

std::string active() { return bs::SceneManager::activeScene().name; }

const std::vector<std::string> kMenuTracks = {"harbour", "lighthouse"};
const std::vector<std::string> kGameTracks = {"broadside", "cannon_run"};

// Any track of the list passes, so the tests do not depend on which one the music player picks.
bool isOneOf(const std::string& clip, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), clip) != names.end();
}

// The players of the start-up scene over the whole road, heard through the null mixer's record.
class StartupSound : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list: the backend
    // must stay declared above the world, or the world would start before the mixer is installed.
    StartupSound() : backend(installNullBackend()), world(bs::test::startupOptions()) {}
    ~StartupSound() override { bs::Audio::setBackend(nullptr); }

    // Ownership goes to bs::Audio; the raw pointer is for reading the records while this mixer is
    // installed.
    static bs::NullAudioBackend* installNullBackend() {
        auto b = std::make_unique<bs::NullAudioBackend>();
        bs::NullAudioBackend* raw = b.get();
        bs::Audio::setBackend(std::move(b));
        return raw;
    }
    // Returns copies in recorded order, so front() is the earliest. A list taken once does not
    // grow; later sounds need a new call.
    std::vector<bs::AudioRecord> records(Kind kind) const {
        std::vector<bs::AudioRecord> out;
        for (const auto& r : backend->records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    bool reach(const std::string& name) {
        return world.runUntil([&] { return active() == name; }, 10.f);
    }
    bool pressPlay() {
        world.runFrames(3);
        return world.press("Canvas/PlayButton");
    }

    bs::test::LogCapture log;
    bs::NullAudioBackend* backend;
    bs::test::TestWorld world;
};

TEST_F(StartupSound, ThePlayersLiveThroughTheWholeRunAndPlayInEveryScreen) {
    // Read at start: a first run plays at the default volumes.
    EXPECT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.5f);

    ASSERT_TRUE(reach("Menu"));
    ASSERT_TRUE(SoundPlayer::Instance && MusicPlayer::Instance);
    // The addresses are kept to show later that these are still the same objects, not replacements
    // of the same type.
    bs::GameObject* sound = &SoundPlayer::Instance->gameObject();
    bs::GameObject* music = &MusicPlayer::Instance->gameObject();
    EXPECT_TRUE(sound->survivesSceneLoads() && music->survivesSceneLoads());
    const auto menuPlays = records(Kind::Play);
    ASSERT_FALSE(menuPlays.empty());
    EXPECT_TRUE(isOneOf(menuPlays.front().clip, kMenuTracks)) << menuPlays.front().clip;

    ASSERT_TRUE(pressPlay());
    const auto clicks = records(Kind::OneShot);
    // Exactly one: the press clicks once, and no other one-shot has sounded since the start.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].clip, "click");
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.5f);

    ASSERT_TRUE(reach("Game"));
    bs::GameObject& pilot = world.create("Pilot");
    world.engine().dontDestroyOnLoad(pilot);
    pilot.addComponent<Autopilot>();
    // rfind with position 0 is a prefix test: "shoot_a" would match, "overshoot" would not.
    auto firing = [&] {
        for (const auto& r : records(Kind::OneShot))
            if (r.clip.rfind("shoot", 0) == 0) return true;
        return false;
    };
    // Stops at the first shot or after 300 seconds; the result is judged below through `shot`.
    world.runUntil(firing, 300.f);
    EXPECT_EQ(&SoundPlayer::Instance->gameObject(), sound);
    EXPECT_EQ(&MusicPlayer::Instance->gameObject(), music);
    // The record still holds the menu's plays, so the whole list is searched for a battle track.
    bool battleTrack = false;
    for (const auto& r : records(Kind::Play)) battleTrack = battleTrack || isOneOf(r.clip, kGameTracks);
    EXPECT_TRUE(battleTrack) << "the menu track hands over to a battle track";
    bool shot = false;
    for (const auto& r : records(Kind::OneShot))
        if (r.clip.rfind("shoot", 0) == 0) {
            shot = true;
            EXPECT_NEAR(r.volume, 0.15f, 1e-4f);
        }
    EXPECT_TRUE(shot) << "ships fire in battle";

    // Back in the menu: the loading scene's new copies of the players gave way to the first ones.
    world.releaseAxes();
    // The pilot was set to survive scene loads, so it has to be removed by hand before the return
    // to the menu.
    world.engine().destroy(pilot);
    bs::StartFlow::returnToMenu();
    ASSERT_TRUE(reach("Menu"));
    world.runFrames(2);
    EXPECT_EQ(&SoundPlayer::Instance->gameObject(), sound);
    EXPECT_EQ(&MusicPlayer::Instance->gameObject(), music);
    // The address checks alone would miss a second copy living beside the first, so the objects
    // are counted too.
    EXPECT_EQ(world.engine().findObjectsOfType<MusicPlayer>().size(), 1u);
    EXPECT_EQ(world.engine().findObjectsOfType<SoundPlayer>().size(), 1u);
}

TEST_F(StartupSound, TheStoredSettingsApplyFromTheFirstFrame) {
    // The fixture's world has already started with the defaults. The new values are saved first
    // and the world restarted, so that they are met at start-up.
    bs::Settings::setInt("sound", 0);
    bs::Settings::setFloat("sound_vol", 0.2f);
    bs::Settings::save();
    world.restart();
    // Drops what was recorded up to here, so the check for clicks below sees only this run.
    backend->clearRecords();
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.2f);
    ASSERT_TRUE(reach("Menu"));
    world.runFrames(3);
    ASSERT_TRUE(MusicPlayer::Instance && MusicPlayer::Instance->current_track);
    // Muting does not leave the player without a track: there is a current one, and it is held.
    EXPECT_TRUE(MusicPlayer::Instance->current_track->Wait) << "the track waits, muted";
    ASSERT_TRUE(pressPlay());
    // The press itself succeeded, so the silence comes from the setting and not from a missed
    // button.
    EXPECT_TRUE(records(Kind::OneShot).empty()) << "no click with the sound off";
}

// The same road once through OpenAL Soft's loopback device: the music is really mixed.
TEST(StartupSoundMixed, TheMenuMusicIsMixed) {
    // Uses no fixture, since that would install the null mixer, which only records.
    std::string error;
    auto loopback = bs::OpenAlBackend::openLoopback(44100, &error);
    ASSERT_NE(loopback, nullptr) << error;
    // Taken before the move below, as the test still has to render through the mixer once
    // bs::Audio owns it.
    bs::OpenAlBackend* mixer = loopback.get();
    bs::Audio::setBackend(std::move(loopback));
    {
        // The block ends the world while the mixer is still installed; only then is the backend
        // taken away.
        bs::test::TestWorld world(bs::test::startupOptions());
        ASSERT_TRUE(world.runUntil([] { return active() == "Menu"; }, 10.f));
        // Past the track's fade-in.
        world.runSeconds(2.f);
        const std::vector<float> out = mixer->render(4410);
        float peak = 0;
        // Samples swing both ways, so the absolute value counts: 0.004 and -0.03 give a peak of
        // 0.03, which passes, while silence stays at 0.
        for (float s : out) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.01f) << "menu music in the mix";
    }
    bs::Audio::setBackend(nullptr);
}

}  // namespace
