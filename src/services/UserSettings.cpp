/*
 * Keeps the audio settings in static members that stand in front of the settings store: ReadPrefs
 * fills them, and each setter updates the member, the stored entry and the listeners. The member
 * is assigned before the event is raised, so a handler that asks the getters sees the new value.
 */
#include "services/UserSettings.h"

#include "platform/storage/Settings.h"

bs::Event<> UserSettings::SoundChanged;
bs::Event<> UserSettings::MusicChanged;
bs::Event<> UserSettings::SoundVolumeChanged;
bs::Event<> UserSettings::MusicVolumeChanged;

bool UserSettings::isSoundEnabled = false;
bool UserSettings::isMusicEnabled = false;
float UserSettings::soundVolume = 0.f;
float UserSettings::musicVolume = 0.f;

namespace {
constexpr const char* kSound = "sound";
constexpr const char* kMusic = "music";
constexpr const char* kSoundVolume = "sound_vol";
constexpr const char* kMusicVolume = "music_vol";
}  // namespace

void UserSettings::ReadPrefs() {
    // An absent entry reads as 1, so the switch starts on; a stored 0 or negative number means
    // off.
    isSoundEnabled = bs::Settings::getInt(kSound, 1) > 0;
    isMusicEnabled = bs::Settings::getInt(kMusic, 1) > 0;
    soundVolume = bs::Settings::getFloat(kSoundVolume, 0.5f);
    musicVolume = bs::Settings::getFloat(kMusicVolume, 0.3f);
}

void UserSettings::SetSoundEnabled(bool enabled) {
    isSoundEnabled = enabled;
    SoundChanged.raise();
    bs::Settings::setInt(kSound, enabled ? 1 : 0);
    bs::Settings::save();
}

void UserSettings::SetMusicEnabled(bool enabled) {
    isMusicEnabled = enabled;
    MusicChanged.raise();
    bs::Settings::setInt(kMusic, enabled ? 1 : 0);
    bs::Settings::save();
}

void UserSettings::SetSoundVolume(float volume) {
    // The volume is kept and stored as given, without clamping.
    soundVolume = volume;
    bs::Settings::setFloat(kSoundVolume, volume);
    bs::Settings::save();
    SoundVolumeChanged.raise();
}

void UserSettings::SetMusicVolume(float volume) {
    musicVolume = volume;
    bs::Settings::setFloat(kMusicVolume, volume);
    bs::Settings::save();
    MusicVolumeChanged.raise();
}
