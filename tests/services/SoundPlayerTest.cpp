/*
 * Checks the sound effect service by spawning its object in a test world, asking for sounds by
 * name or by clip, and reading back the one-shot records that the fixture's audio backend keeps.
 * Each record carries the clip name and the final volume, so no sound has to be heard. The player,
 * its clip table and the user settings are static state: a test that wants particular stored
 * settings writes and reads them before it spawns the player. The last tests cover lifetime across
 * engine restarts, scene loads and duplicate objects.
 */
#include "services/SoundPlayer.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioServiceFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace {

using Kind = bs::AudioRecord::Kind;

// Spawning is left to the test bodies rather than a SetUp, so that a test can prepare the settings
// first or build the object by hand.
class SoundPlayerTest : public audiotest::AudioServiceTest {
protected:
    SoundPlayer& player() {
        spawn("SoundPlayer");
        // A non-fatal check, because the ASSERT macros need a function that returns void and this
        // one returns a reference.
        EXPECT_TRUE(SoundPlayer::Instance);
        return *SoundPlayer::Instance;
    }
    std::vector<bs::AudioRecord> shots() const { return recordsOf(Kind::OneShot); }
};

TEST_F(SoundPlayerTest, LoadsTheSoundsFolderAndPlaysOnItsOwnTwoDimensionalSource) {
    SoundPlayer& p = player();
    EXPECT_EQ(SoundPlayer::sounds.size(), 4u);
    for (const char* name : {"click", "coin", "shoot1", "shoot2"})
        EXPECT_TRUE(SoundPlayer::sounds.count(name)) << name;

    p.PlayClick();
    auto played = shots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "click");
    // PlayClick adds no scaling of its own, so the record shows the bare default setting.
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f) << "first run: sound volume 0.5";
    EXPECT_FLOAT_EQ(played[0].spatialBlend, 0.f);
    EXPECT_EQ(p.getComponent<bs::AudioSource>()->spatialBlend(), 0.f);
}

TEST_F(SoundPlayerTest, NamesAndVolumesThatTheGamePlays) {
    struct Case {
        const char* name;
        float volume;
        float soundVolume;
        std::set<std::string> clips;
        float expected;
    };
    // The expected volume is the call's volume times the sound setting: 0.3 * 0.5 = 0.15 for
    // "shoot". A name that equals a clip's picks that clip alone, as "shoot2" does. Otherwise the
    // clips whose names contain the text are candidates, so "sho" may give shoot1 or shoot2, and
    // the set lists every acceptable result.
    const Case cases[] = {
        {"click", 1.f, 0.5f, {"click"}, 0.5f},
        {"coin", 1.f, 0.5f, {"coin"}, 0.5f},
        {"shoot", 0.3f, 0.5f, {"shoot1", "shoot2"}, 0.15f},
        {"shoot2", 0.3f, 1.f, {"shoot2"}, 0.3f},
        {"coin", 1.f, 0.f, {"coin"}, 0.f},
        {"sho", 1.f, 0.8f, {"shoot1", "shoot2"}, 0.8f},
        // No clip name contains it: any clip of the folder.
        {"explosion", 1.f, 0.5f, {"click", "coin", "shoot1", "shoot2"}, 0.5f},
    };
    SoundPlayer& p = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" at ") + std::to_string(c.soundVolume));
        // Set while the player already exists, so the volume has to be taken from the settings at
        // the time of the call, not when the player is spawned.
        UserSettings::SetSoundVolume(c.soundVolume);
        // Drops the shot of the previous case, so the count of one below belongs to this case
        // alone.
        backend->clearRecords();
        p.Play(std::string(c.name), c.volume);
        auto played = shots();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_TRUE(c.clips.count(played[0].clip)) << played[0].clip;
        EXPECT_NEAR(played[0].volume, c.expected, 1e-6f);
    }
}

// With two equally likely variants, 60 calls give about 30 each with a standard deviation near 4.
// More than 10 of each therefore leaves ample room for chance, while a choice stuck on one clip
// fails.
TEST_F(SoundPlayerTest, AMissingNamePicksEveryVariantAtRandom) {
    SoundPlayer& p = player();
    std::map<std::string, int> seen;
    for (int i = 0; i < 60; ++i) p.Play(std::string("shoot"), 0.3f);
    for (const auto& r : shots()) ++seen[r.clip];
    // Has to be checked before the lookups below, since operator[] on a map inserts a missing key
    // and would raise the size to 2 by itself.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["shoot1"], 10);
    EXPECT_GT(seen["shoot2"], 10);
}

// A second request neither replaces nor cuts off the first: both are recorded and the source is
// still playing a frame later.
TEST_F(SoundPlayerTest, OneShotsOverlap) {
    SoundPlayer& p = player();
    p.Play(std::string("coin"));
    p.Play(std::string("coin"));
    world.step();
    EXPECT_EQ(shots().size(), 2u);
    EXPECT_TRUE(p.getComponent<bs::AudioSource>()->isPlaying());
}

TEST_F(SoundPlayerTest, NothingPlaysWithSoundSwitchedOff) {
    SoundPlayer& p = player();
    UserSettings::SetSoundEnabled(false);
    EXPECT_FALSE(SoundPlayer::IsEnabled());
    p.PlayClick();
    p.Play(std::string("coin"));
    p.Play(std::string("shoot"), 0.3f);
    // The overload that takes a clip skips the name lookup but must obey the same switch.
    p.Play(SoundPlayer::sounds.at("coin"), 1.f);
    world.step();
    EXPECT_TRUE(shots().empty());

    UserSettings::SetSoundEnabled(true);
    p.PlayClick();
    EXPECT_EQ(shots().size(), 1u);
}

TEST_F(SoundPlayerTest, StoredSettingsGovernTheEffects) {
    bs::Settings::setInt("sound", 1);
    bs::Settings::setFloat("sound_vol", 0.25f);
    // Writing to the store alone does not change the values in use; ReadPrefs loads them. The shot
    // then has volume 0.5 * 0.25 = 0.125.
    UserSettings::ReadPrefs();
    player().Play(std::string("coin"), 0.5f);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_FLOAT_EQ(shots()[0].volume, 0.125f);

    bs::Settings::setInt("sound", 0);
    UserSettings::ReadPrefs();
    SoundPlayer::Instance->PlayClick();
    // Still the one shot from before the switch went off, as the records were not cleared in
    // between.
    EXPECT_EQ(shots().size(), 1u);
}

TEST_F(SoundPlayerTest, WithoutAnyClipNothingPlaysAndNothingFails) {
    SoundPlayer& p = player();
    // Emptied after spawning, because spawning the player fills the table. The name lookups then
    // have no candidates at all, not even for the fallback to any clip.
    SoundPlayer::sounds.clear();
    bs::test::LogCapture log;
    p.PlayClick();
    p.Play(std::string("shoot"), 0.3f);
    p.Play(bs::AssetRef<bs::AudioClip>(), 1.f);
    world.step();
    EXPECT_TRUE(shots().empty());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SoundPlayerTest, NoInstanceOutlivesItsEngine) {
    player();
    world.restart();
    // Callers check Instance; a player of the previous run must not answer.
    EXPECT_FALSE(SoundPlayer::Instance);
    spawn("SoundPlayer");
    EXPECT_TRUE(SoundPlayer::Instance) << "a new run gets its own player";
}

TEST_F(SoundPlayerTest, SurvivesSceneLoadsAndASecondCopyDestroysItself) {
    ASSERT_TRUE(world.loadScene("Menu"));
    bs::GameObject& holder = world.create("Holder");
    bs::GameObject* t = bs::AssetDatabase::instance().templateRoot("SoundPlayer");
    ASSERT_NE(t, nullptr);
    // Created under a parent on purpose: an object kept across scene loads has to be a root, so
    // the player must detach itself from the holder.
    bs::GameObject& first = bs::instantiate(*t, &holder.transform());
    SoundPlayer* original = SoundPlayer::Instance.get();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(first.transform().parent(), nullptr) << "moved to the scene root";
    EXPECT_TRUE(first.survivesSceneLoads());
    EXPECT_FALSE(holder.survivesSceneLoads());

    // The reference turns false once its object is destroyed, which makes it usable after the
    // scene load, when the plain reference no longer is.
    const bs::Ref<bs::GameObject> holderRef(holder);
    ASSERT_TRUE(world.loadScene("Game"));
    world.step();
    EXPECT_FALSE(holderRef) << "the scene it came from is gone";
    EXPECT_EQ(SoundPlayer::Instance.get(), original);

    bs::GameObject& second = spawn("SoundPlayer");
    const bs::Ref<bs::GameObject> secondRef(second);
    // Tested before the next step, so the copy must count as destroyed by the time spawn returns,
    // with Instance still pointing to the first player.
    EXPECT_FALSE(secondRef) << "the copy destroyed its own object";
    EXPECT_EQ(SoundPlayer::Instance.get(), original);
    world.step();

    ASSERT_TRUE(world.loadScene("Menu"));
    SoundPlayer::Instance->Play(std::string("coin"));
    EXPECT_EQ(shots().size(), 1u);
}

}  // namespace
