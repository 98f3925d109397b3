/*
 * Runs one music track from fade-in to hand-over. start sets up the source and update watches the
 * position, starts the end fade and destroys the object once playback is over. Volume has two
 * writers, an AudioFader while a fade runs and HandleMusicVolumeChanged otherwise, and Wait marks
 * a muted track that must not be taken for a finished one.
 */
#include "services/CustomMusicSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "services/AudioFader.h"
#include "services/MusicPlayer.h"
#include "services/UserSettings.h"

void CustomMusicSource::fields(bs::FieldVisitor& v) {
    v.field("Clip", Clip);
    v.field("Fade", Fade);
    v.field("DestroyOnEnd", DestroyOnEnd);
    v.field("MaxVolume", MaxVolume);
    v.field("FadeTime", FadeTime);
    v.field("Wait", Wait);
    v.field("s", s);
    v.field("fader", fader);
    v.field("wait_time", wait_time);
    v.field("stop", stop);
}

void CustomMusicSource::awake() {
    UserSettings::SoundChanged.subscribe(this, &CustomMusicSource::HandleMusicChanged);
    UserSettings::SoundVolumeChanged.subscribe(this, &CustomMusicSource::HandleMusicVolumeChanged);
}

void CustomMusicSource::onDestroy() {
    UserSettings::SoundChanged.unsubscribe(this, &CustomMusicSource::HandleMusicChanged);
    UserSettings::SoundVolumeChanged.unsubscribe(this, &CustomMusicSource::HandleMusicVolumeChanged);
}

bs::AudioSource& CustomMusicSource::source() {
    if (!s) {
        bs::AudioSource* own = getComponent<bs::AudioSource>();
        s = own ? own : &gameObject().addComponent<bs::AudioSource>();
    }
    return *s;
}

// A fader that is gone, or that has disabled itself at its end, no longer counts.
bool CustomMusicSource::fading() const {
    return fader && fader->enabled();
}

void CustomMusicSource::removeFader() {
    if (fader) bs::destroy(*fader);
    fader.reset();
}

void CustomMusicSource::start() {
    bs::AudioSource& src = source();
    src.setPlayOnAwake(false);
    src.setClip(Clip);
    src.setSpatialBlend(0.f);
    if (Fade)
        SetFader(0.f, MaxVolume, false);
    else
        src.setVolume(MaxVolume);
    // With sound off the track still plays, but at volume 0 and with Wait set. The fader made just
    // above must go, or it would raise the volume.
    if (MusicPlayer::Instance && !UserSettings::IsSoundEnabled()) {
        removeFader();
        src.setVolume(0.f);
        Wait = true;
    }
    HandleMusicVolumeChanged();
    src.play();
}

void CustomMusicSource::update() {
    bs::AudioSource& src = source();
    // With FadeTime 1.5 a clip of 60 seconds starts to fade out past 58.5; without Fade the margin
    // is zero. A fade already running holds this back.
    if (!fading() && Clip && src.time() > Clip->length() - (Fade ? FadeTime : 0.f)) SetEndFade();
    if (!src.isPlaying() && !Wait) {
        // Only the current track hands over; one replaced by Play(clip) just goes.
        MusicPlayer* player = MusicPlayer::Instance.get();
        if (player && player->current_track.get() == this) {
            // Cleared before Play, so the finished track is no longer the current one when the
            // player starts the next.
            player->current_track.reset();
            if (!player->IsCustomMode) player->Play();
        }
        bs::destroy(gameObject());
        return;
    }
    // Repeated each frame to follow the player's Volume and to take the source's volume over once
    // a fade has ended.
    HandleMusicVolumeChanged();
}

void CustomMusicSource::HandleMusicVolumeChanged() {
    const float factor = MusicPlayer::Instance ? MusicPlayer::Instance->Volume : 1.f;
    // A user volume of 0.5 and a player volume of 0.8 give 0.4.
    MaxVolume = UserSettings::SoundVolume() * factor;
    // A muted track stays silent until it resumes, and a running fade owns the volume until it ends.
    if (Wait || fading()) return;
    source().setVolume(MaxVolume);
}

void CustomMusicSource::SetEndFade() {
    bs::AudioSource& src = source();
    if (Fade) {
        SetFader(src.volume(), 0.f, true);
    } else {
        src.setVolume(0.f);
        src.stop();
    }
}

void CustomMusicSource::SetFader(float from, float to, bool stopAtEnd) {
    // The old fader goes first, since two on one object would both write the volume.
    removeFader();
    // Equal ends need no ramp, but a requested stop must still happen, as when the end fade begins
    // at volume 0.
    if (from == to) {
        if (stopAtEnd) source().stop();
        return;
    }
    AudioFader& f = gameObject().addComponent<AudioFader>();
    f.From = from;
    f.To = to;
    f.FadeTime = FadeTime;
    f.StopOnEnd = stopAtEnd;
    fader = &f;
}

// Acts only when the switch and Wait disagree, so a repeated event neither restarts a fade nor
// overwrites wait_time.
void CustomMusicSource::HandleMusicChanged() {
    const bool enabled = UserSettings::IsSoundEnabled();
    if (enabled && Wait)
        ForceResume();
    else if (!enabled && !Wait)
        Pause();
}

void CustomMusicSource::Pause() {
    if (stop) return;
    bs::AudioSource& src = source();
    if (Fade) {
        SetFader(src.volume(), 0.f, false);
        // The track plays on while it fades, so the return point is where silence begins: a pause
        // at 10 seconds with FadeTime 1.5 stores 11.5.
        wait_time = src.time() + FadeTime;
    } else {
        src.setVolume(0.f);
        wait_time = src.time();
    }
    Wait = true;
}

void CustomMusicSource::ForceResume() {
    if (stop) return;
    // A mute fade still running would otherwise pull the resumed track back to silence.
    removeFader();
    bs::AudioSource& src = source();
    src.setVolume(MaxVolume);
    // Pause only lowers the volume and the source moves on, so the position has to be set back.
    src.setTime(wait_time);
    Wait = false;
}

void CustomMusicSource::Resume() {
    if (stop) return;
    bs::AudioSource& src = source();
    // Unlike ForceResume, this brings the track back with a fade; SetFader removes a mute fade
    // that is still running.
    if (Fade)
        SetFader(0.f, MaxVolume, false);
    else
        src.setVolume(MaxVolume);
    src.setTime(wait_time);
    Wait = false;
}
