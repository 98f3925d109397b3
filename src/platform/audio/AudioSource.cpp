/*
 * Holds a component's audio settings and passes them to a source in the current audio backend,
 * which is made when playback or a seek first needs it. Setters change a field and then call
 * syncToMixer(), which compares the fields with the applied_ snapshot and sends what differs.
 * Before an id is used, liveSource() checks that it belongs to the current backend, so calls on a
 * source without a valid id either do nothing or make a new one.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bs {
namespace {

// The function-local static is built on first use, so a source constructed during static
// initialisation still finds a ready list.
std::vector<AudioSource*>& registry() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

AudioSource::AudioSource() {
    registry().push_back(this);
}

AudioSource::~AudioSource() {
    release();
    std::erase(registry(), this);
}

const std::vector<AudioSource*>& AudioSource::all() {
    return registry();
}

void AudioSource::fields(FieldVisitor& v) {
    v.field("clip", clip_);
    v.field("volume", volume_);
    v.field("loop", loop_);
    v.field("playOnAwake", playOnAwake_);
    v.field("spatialBlend", spatialBlend_);
    v.field("mute", mute_);
    v.field("pitch", pitch_);
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    // The backend source is stopped but kept, so enabling the component again can reuse it;
    // release() is what gives it up.
    if (AudioSourceId id = liveSource()) Audio::backend().stop(id);
}

void AudioSource::onDestroy() {
    release();
}

AudioSourceId AudioSource::liveSource() const {
    // An id made under generation 1 reads as 0 once Audio::generation() is 2, even though id_
    // still holds the old number.
    return id_ != 0 && generation_ == Audio::generation() ? id_ : 0;
}

AudioSourceId AudioSource::source() {
    if (AudioSourceId id = liveSource()) return id;
    id_ = Audio::backend().createSource();
    // The generation must be stored before syncToMixer(), which would otherwise see a stale id and
    // return early. The cleared snapshot makes it send the settings afresh to the new source.
    generation_ = Audio::generation();
    applied_ = Applied{};
    syncToMixer();
    return id_;
}

void AudioSource::release() {
    // A stale id is only forgotten: in a new backend the same number may name another component's
    // source.
    if (AudioSourceId id = liveSource()) Audio::backend().destroySource(id);
    id_ = 0;
}

void AudioSource::syncToMixer() {
    const AudioSourceId id = liveSource();
    if (!id) return;
    AudioBackend& b = Audio::backend();
    Applied& a = applied_;
    // The clip goes out only on a change, because the backend's setClip ends the current playback
    // and rewinds.
    if (!a.valid || a.clip != clip_.get()) b.setClip(id, clip_), a.clip = clip_.get();
    if (!a.valid || a.volume != volume_) b.setVolume(id, volume_), a.volume = volume_;
    if (!a.valid || a.loop != loop_) b.setLoop(id, loop_), a.loop = loop_;
    if (!a.valid || a.mute != mute_) b.setMute(id, mute_), a.mute = mute_;
    if (!a.valid || a.pitch != pitch_) b.setPitch(id, pitch_), a.pitch = pitch_;
    if (!a.valid || a.spatialBlend != spatialBlend_)
        b.setSpatialBlend(id, spatialBlend_), a.spatialBlend = spatialBlend_;
    if (spatialBlend_ > 0 && alive()) {
        const Vec3 p = transform().position();
        // The snapshot starts at the origin, as a new backend source does, so a position skipped
        // while the blend was 0 is still sent later if it differs.
        if (!a.valid || p != a.position) b.setPosition(id, p), a.position = p;
    }
    a.valid = true;
}

void AudioSource::setClip(AssetRef<AudioClip> clip) {
    clip_ = std::move(clip);
    syncToMixer();
}

void AudioSource::setVolume(float volume) {
    volume_ = AudioBackend::clampVolume(volume);
    syncToMixer();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    syncToMixer();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.f, 1.f);
    syncToMixer();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    syncToMixer();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = AudioBackend::clampPitch(pitch);
    syncToMixer();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on \"" + name() + "\" cannot play while disabled");
        return;
    }
    const AudioSourceId id = source();
    syncToMixer();
    Audio::backend().play(id);
}

void AudioSource::stop() {
    if (AudioSourceId id = liveSource()) Audio::backend().stop(id);
}

void AudioSource::pause() {
    if (AudioSourceId id = liveSource()) Audio::backend().pause(id);
}

void AudioSource::unPause() {
    if (AudioSourceId id = liveSource()) Audio::backend().unpause(id);
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on \"" + name() + "\" cannot play while disabled");
        return;
    }
    const AudioSourceId id = source();
    syncToMixer();
    Audio::backend().playOneShot(id, clip, volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioSourceId id = liveSource();
    return id && Audio::backend().isPlaying(id);
}

float AudioSource::time() const {
    const AudioSourceId id = liveSource();
    return id ? Audio::backend().time(id) : 0.f;
}

void AudioSource::setTime(float seconds) {
    const AudioSourceId id = source();
    // A pending clip has to go out before the seek, since the backend's setClip would put the
    // position back to 0.
    syncToMixer();
    Audio::backend().setTime(id, seconds);
}

}  // namespace bs
