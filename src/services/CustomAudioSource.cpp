/*
 * Plays the object's audio source through one path, PlayInternal, which start, Play, Resume and
 * the scheduled calls lead to. It checks the sound switch, picks a loop clip and arranges the next
 * pass or the object's end. Events from UserSettings then switch the source or rescale its volume.
 */
#include "services/CustomAudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "services/UserSettings.h"

namespace {
// Shared by the scheduled plays, so Stop and Pause can cancel a pending one.
constexpr const char* kPlayTag = "CustomAudioSource.play";
}

void CustomAudioSource::fields(bs::FieldVisitor& v) {
    v.field("DelayedStart", DelayedStart);
    v.field("IsAutoPlay", IsAutoPlay);
    v.field("IsDestroyOnEnd", IsDestroyOnEnd);
    v.field("IsMuteOnPause", IsMuteOnPause);
    v.field("IsMuteOnEnd", IsMuteOnEnd);
    v.field("IsCustomLoop", IsCustomLoop);
    v.field("LoopInterval", LoopInterval);
    v.field("LoopSounds", LoopSounds);
    v.field("source", source);
    v.field("preferredVolume", preferredVolume);
    v.field("isNeedToContinue", isNeedToContinue);
}

void CustomAudioSource::onEnable() {
    UserSettings::SoundChanged.subscribe(this, &CustomAudioSource::OnSoundChanged);
    UserSettings::SoundVolumeChanged.subscribe(this, &CustomAudioSource::OnSoundVolumeChanged);
}

void CustomAudioSource::onDisable() {
    UserSettings::SoundChanged.unsubscribe(this, &CustomAudioSource::OnSoundChanged);
    UserSettings::SoundVolumeChanged.unsubscribe(this, &CustomAudioSource::OnSoundVolumeChanged);
}

void CustomAudioSource::start() {
    source = getComponent<bs::AudioSource>();
    if (!source) {
        bs::destroy(gameObject());
        return;
    }
    // The source's own volume is the base that OnSoundVolumeChanged scales: 0.8 at a user volume
    // of 0.5 gives 0.4.
    preferredVolume = source->volume();
    if (!IsAutoPlay) {
        source->setEnabled(false);
    } else if (DelayedStart > 0.f) {
        source->setEnabled(false);
        SchedulePlay(DelayedStart);
    } else {
        PlayInternal();
    }
}

void CustomAudioSource::SchedulePlay(float delay) {
    invoke([this] { PlayInternal(); }, delay, kPlayTag);
}

void CustomAudioSource::PlayInternal() {
    if (!source) return;
    if (UserSettings::IsSoundEnabled()) {
        // A clip is drawn again for each pass; with an empty list the source keeps the clip it
        // has.
        if (IsCustomLoop && !LoopSounds.empty())
            source->setClip(LoopSounds[static_cast<std::size_t>(
                bs::Random::range(0, static_cast<int>(LoopSounds.size())))]);
        source->setEnabled(true);
        source->play();
    } else {
        source->setEnabled(false);
    }
    // The interval runs from the start of this pass, not from the clip's end. The next pass is
    // scheduled even with sound off, and a loop takes precedence over IsDestroyOnEnd.
    if (IsCustomLoop) {
        SchedulePlay(LoopInterval);
    } else if (IsDestroyOnEnd) {
        // A clip of 2.5 seconds keeps the object for 3.5 seconds; without a clip it goes after 1.
        const float length = source->clip() ? source->clip()->length() : 0.f;
        bs::destroy(gameObject(), length + 1.f);
    }
}

void CustomAudioSource::Play() {
    if (DelayedStart > 0.f)
        SchedulePlay(DelayedStart);
    else
        PlayInternal();
}

void CustomAudioSource::Stop() {
    // Cancelled first, or a delayed or looped play would start the sound again after the stop.
    cancelInvoke(kPlayTag);
    if (source) source->stop();
    if (IsDestroyOnEnd) bs::destroy(gameObject());
}

void CustomAudioSource::Pause() {
    cancelInvoke(kPlayTag);
    // Only a source that is playing sets the flag, so Resume does not start a sound that was
    // silent.
    if (source && source->isPlaying()) {
        isNeedToContinue = true;
        source->pause();
    }
}

void CustomAudioSource::Resume() {
    if (!isNeedToContinue) return;
    isNeedToContinue = false;
    // Going through PlayInternal checks the sound switch again and, in a custom loop, schedules
    // the next pass that Pause cancelled.
    PlayInternal();
}

void CustomAudioSource::OnSoundChanged() {
    if (source) source->setEnabled(UserSettings::IsSoundEnabled());
}

void CustomAudioSource::OnSoundVolumeChanged() {
    if (source) source->setVolume(preferredVolume * UserSettings::SoundVolume());
}
