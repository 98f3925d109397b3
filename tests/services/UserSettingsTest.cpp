/*
 * Checks the sound and music settings against the key-value store behind them: the defaults, how
 * stored entries are read, what the setters write and when the change events fire. The settings
 * are held in static state that ReadPrefs replaces from the store, so tests which write entries
 * directly call it before looking at the result. The setters update both the state in use and the
 * store.
 */
#include "services/UserSettings.h"

#include <gtest/gtest.h>

#include "AudioServiceFixture.h"
#include "platform/storage/Settings.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace {

using bs::Settings;

class UserSettingsTest : public audiotest::AudioServiceTest {};

TEST_F(UserSettingsTest, AnEmptyStoreGivesTheFirstRunDefaults) {
    // Values of an earlier read are replaced, not kept.
    UserSettings::SetSoundVolume(0.9f);
    // Clearing the store leaves the 0.9 in use; the ReadPrefs that follows is what brings back
    // 0.5.
    Settings::deleteAll();
    UserSettings::ReadPrefs();
    EXPECT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_TRUE(UserSettings::IsMusicEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(UserSettings::MusicVolume(), 0.3f);
    EXPECT_FALSE(Settings::hasKey("sound")) << "reading writes nothing";
}

TEST_F(UserSettingsTest, StoredSwitchesAreOnWhenGreaterThanZero) {
    struct Case {
        int stored;
        bool enabled;
    };
    // The value 2 rules out a comparison with 1, and -1 rules out a test for nonzero.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        Settings::setInt("sound", c.stored);
        Settings::setInt("music", c.stored);
        UserSettings::ReadPrefs();
        EXPECT_EQ(UserSettings::IsSoundEnabled(), c.enabled);
        EXPECT_EQ(UserSettings::IsMusicEnabled(), c.enabled);
    }
}

TEST_F(UserSettingsTest, EntriesOfAnotherTypeReadAsTheDefaults) {
    // Each entry holds a value that would show if it were converted: "0" or 0.0 would switch off,
    // and "0.9" would give another volume than 0.5.
    Settings::setString("sound", "0");
    Settings::setString("sound_vol", "0.9");
    Settings::setFloat("music", 0.f);
    UserSettings::ReadPrefs();
    EXPECT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.5f);
    EXPECT_TRUE(UserSettings::IsMusicEnabled());
}

TEST_F(UserSettingsTest, SettersStorePlainEntriesThatOutliveTheRun) {
    UserSettings::SetSoundEnabled(false);
    UserSettings::SetMusicEnabled(false);
    UserSettings::SetSoundVolume(0.25f);
    UserSettings::SetMusicVolume(0.75f);
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    EXPECT_FALSE(UserSettings::IsMusicEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(UserSettings::MusicVolume(), 0.75f);

    // Every setter saved the store: a new run finds the values, in plain form.
    world.restart();
    // The fallback of -5 is a value no setter here writes, so a missing entry cannot pass for a
    // stored one.
    EXPECT_EQ(Settings::getInt("sound", -5), 0);
    EXPECT_EQ(Settings::getInt("music", -5), 0);
    EXPECT_FLOAT_EQ(Settings::getFloat("sound_vol", -5.f), 0.25f);
    EXPECT_FLOAT_EQ(Settings::getFloat("music_vol", -5.f), 0.75f);
    EXPECT_FALSE(Settings::hasKey(PrefsHelper::StoreKey("sound"))) << "not a protected entry";

    UserSettings::SetSoundEnabled(true);
    // Reading again after the restart shows both sides: sound is on from the setter just called,
    // while music stays off from the entry saved by the earlier run.
    UserSettings::ReadPrefs();
    EXPECT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_EQ(Settings::getInt("sound", -5), 1);
    EXPECT_FALSE(UserSettings::IsMusicEnabled());
}

// The switches raise their event before storing; the volumes store first and raise after.
TEST_F(UserSettingsTest, EventsSeeTheNewValueAndTheStoreAsDocumented) {
    // The starting values are ones that a correct handler call overwrites: the switches are turned
    // off, so flag starts true, and -1 is no volume used here.
    struct Seen {
        int calls = 0;
        bool flag = true;
        float volume = -1;
        bool storedBefore = false;
    };
    struct Case {
        const char* name;
        bs::Event<>& event;
        std::function<void()> change;
        std::function<void(Seen&)> look;
        bool storedWhenRaised;
    };
    const Case cases[] = {
        {"sound", UserSettings::SoundChanged, [] { UserSettings::SetSoundEnabled(false); },
         [](Seen& s) {
             s.flag = UserSettings::IsSoundEnabled();
             s.storedBefore = Settings::hasKey("sound");
         },
         false},
        {"music", UserSettings::MusicChanged, [] { UserSettings::SetMusicEnabled(false); },
         [](Seen& s) {
             s.flag = UserSettings::IsMusicEnabled();
             s.storedBefore = Settings::hasKey("music");
         },
         false},
        {"sound_vol", UserSettings::SoundVolumeChanged, [] { UserSettings::SetSoundVolume(0.2f); },
         [](Seen& s) {
             s.volume = UserSettings::SoundVolume();
             // The fallback of -1 keeps a missing entry from matching, so this is true only if 0.2
             // was already stored when the event was raised.
             s.storedBefore = Settings::getFloat("sound_vol", -1.f) == 0.2f;
         },
         true},
        {"music_vol", UserSettings::MusicVolumeChanged, [] { UserSettings::SetMusicVolume(0.2f); },
         [](Seen& s) {
             s.volume = UserSettings::MusicVolume();
             s.storedBefore = Settings::getFloat("music_vol", -1.f) == 0.2f;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty store makes each case a real change, from on to off or from a default of 0.5 or
        // 0.3 to 0.2. It also lets hasKey tell whether the setter has stored yet.
        Settings::deleteAll();
        UserSettings::ReadPrefs();
        Seen seen;
        int tag = 1;
        // The handler captures locals of this loop pass while the event is static, so it has to be
        // unsubscribed, with the same owner and tag, before the pass ends.
        c.event.subscribe(&seen, tag, [&] {
            ++seen.calls;
            c.look(seen);
        });
        c.change();
        c.event.unsubscribe(&seen, tag);
        EXPECT_EQ(seen.calls, 1);
        if (c.storedWhenRaised) {
            EXPECT_FLOAT_EQ(seen.volume, 0.2f);
        } else {
            EXPECT_FALSE(seen.flag) << "the new switch state is already set";
        }
        EXPECT_EQ(seen.storedBefore, c.storedWhenRaised);
        // Whatever the order of event and store, the entry exists once the setter has returned.
        EXPECT_TRUE(Settings::hasKey(c.name));
    }
}

}  // namespace
