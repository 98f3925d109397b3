#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/math.h"

namespace bs {

class AudioClip;

// A source of the current backend; 0 is never a valid source.
using AudioSourceId = std::uint32_t;

// What a mixer must offer the audio components. Every call with an unknown source (0, destroyed, or
// made by another backend) does nothing and reads as a stopped source. Volumes are clamped to [0, 1].
//
// A source plays one clip (its "main voice") plus any number of one-shots that overlap it and each
// other. Pausing, stopping, volume and mute act on all of them; position and isPlaying() speak of the
// main voice, except that isPlaying() is also true while a one-shot sounds.
//
// The listener's pause holds every source where it is, including those started while it lasts; such
// sources still count as playing, so nothing mistakes a paused mix for a finished clip.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    virtual AudioSourceId createSource() = 0;
    virtual void destroySource(AudioSourceId id) = 0;

    // Stops the main voice; one-shots keep playing.
    virtual void setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) = 0;
    // Starts the clip from the position set while stopped (0 unless set), or restarts it when it is
    // already playing or paused.
    virtual void play(AudioSourceId id) = 0;
    // Stops the main voice and every one-shot; the position returns to 0.
    virtual void stop(AudioSourceId id) = 0;
    virtual void pause(AudioSourceId id) = 0;
    virtual void unpause(AudioSourceId id) = 0;
    virtual void playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;

    virtual void setVolume(AudioSourceId id, float volume) = 0;
    virtual void setMute(AudioSourceId id, bool mute) = 0;
    virtual void setLoop(AudioSourceId id, bool loop) = 0;
    // Playback speed factor, clamped to [0.01, 3].
    virtual void setPitch(AudioSourceId id, float pitch) = 0;
    // 0 is two-dimensional: heard at the listener, neither attenuated nor panned. Above 0 the source is
    // heard from its position (no partial blend: a mixer of this kind places a voice or it does not).
    virtual void setSpatialBlend(AudioSourceId id, float blend) = 0;
    virtual void setPosition(AudioSourceId id, const Vec3& position) = 0;

    // Playback position of the main voice in seconds. Setting it while stopped makes the next play()
    // start there; values are clamped into the clip.
    virtual float time(AudioSourceId id) const = 0;
    virtual void setTime(AudioSourceId id, float seconds) = 0;
    virtual bool isPlaying(AudioSourceId id) const = 0;
    virtual bool isPaused(AudioSourceId id) const = 0;

    virtual void setListenerVolume(float volume) = 0;
    virtual float listenerVolume() const = 0;
    virtual void setListenerPaused(bool paused) = 0;
    virtual bool listenerPaused() const = 0;
    virtual void setListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;

    // Once a frame with the real (unscaled) time step: finished one-shots are released.
    virtual void update(float realDeltaSeconds) = 0;

    // The limits every backend applies; NaN reads as the low end.
    static float clampVolume(float volume);
    static float clampPitch(float pitch);
    // A position inside `clip` (the last frame at most); 0 without a clip.
    static float clampTime(const AudioClip* clip, float seconds);
};

}  // namespace bs
