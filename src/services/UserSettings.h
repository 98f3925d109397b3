#pragma once

#include "platform/core/Event.h"

// The user's audio settings, kept as plain entries of the settings store. One switch and one volume
// govern both the effects and the music; the music switch and volume are stored for the settings screen.
class UserSettings {
public:
    static bs::Event<> SoundChanged;
    static bs::Event<> MusicChanged;
    static bs::Event<> SoundVolumeChanged;
    static bs::Event<> MusicVolumeChanged;

    // Loads the four settings from the store; absent entries take their first-run defaults.
    static void ReadPrefs();

    // The switches raise their event before storing, the volumes store first and raise after.
    static void SetSoundEnabled(bool enabled);
    static void SetMusicEnabled(bool enabled);
    static void SetSoundVolume(float volume);
    static void SetMusicVolume(float volume);

    static bool IsSoundEnabled() { return isSoundEnabled; }
    static bool IsMusicEnabled() { return isMusicEnabled; }
    static float SoundVolume() { return soundVolume; }
    static float MusicVolume() { return musicVolume; }

private:
    // Off and silent until the first ReadPrefs.
    static bool isSoundEnabled;
    static bool isMusicEnabled;
    static float soundVolume;
    static float musicVolume;
};
