/*
 * Imitates a mixer with plain bookkeeping: each source is an entry in a map, and calls change its
 * flags, settings and position. Time moves only in update(), which advances started clips, wraps
 * or ends them, and counts one-shots down. Playback calls also append a snapshot of the source to
 * records_, so whether a call records before or after changing the state decides what the record
 * shows. Calls with an unknown id do nothing, and queries with one return zero, false or null.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace bs {

AudioSourceId NullAudioBackend::createSource() {
    // Ids count up from 1 and are not reused, which leaves 0 free to mean no source.
    AudioSourceId id = nextId_++;
    sources_.emplace(id, Source{});
    return id;
}

void NullAudioBackend::destroySource(AudioSourceId id) {
    sources_.erase(id);
}

NullAudioBackend::Source* NullAudioBackend::find(AudioSourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Source* NullAudioBackend::source(AudioSourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

void NullAudioBackend::record(AudioRecord::Kind kind, AudioSourceId id, const Source& s,
                              const std::string& clip, float volume) {
    // The clip name and volume come from the caller because a one-shot has its own; the other
    // values are read from the source as it stands at this moment.
    AudioRecord r;
    r.kind = kind;
    r.source = id;
    r.clip = clip;
    r.volume = volume;
    r.muted = s.mute;
    r.loop = s.loop;
    r.time = s.time;
    r.spatialBlend = s.spatialBlend;
    r.position = s.position;
    records_.push_back(std::move(r));
}

void NullAudioBackend::setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) {
    Source* s = find(id);
    if (!s) return;
    // The main clip goes back to the start and is no longer started; one-shots already in flight
    // keep playing.
    s->started = false;
    s->paused = false;
    s->time = 0;
    s->clip = std::move(clip);
}

void NullAudioBackend::play(AudioSourceId id) {
    Source* s = find(id);
    if (!s || !s->clip) return;
    // A source already started, even a paused one, restarts from 0, while an idle one keeps the
    // position set beforehand. After setTime(2), the first play() begins at 2 seconds and a second
    // play() at 0.
    if (s->started) s->time = 0;
    s->paused = false;
    // A clip without frames is recorded as played but does not count as started, so update() has
    // no empty clip to advance.
    s->started = s->clip->frames() > 0;
    record(AudioRecord::Kind::Play, id, *s, s->clip->name(), s->volume);
}

void NullAudioBackend::stop(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    s->started = false;
    s->paused = false;
    s->oneShots.clear();
    // Recorded before the position is cleared, so the record tells where playback was stopped. A
    // stop is recorded even if nothing was playing.
    record(AudioRecord::Kind::Stop, id, *s, s->clip ? s->clip->name() : std::string(), s->volume);
    s->time = 0;
}

void NullAudioBackend::pause(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    bool any = false;
    // exchange returns the old flag, so any becomes true only if something was really running;
    // pausing twice leaves one record.
    for (auto& o : s->oneShots) any |= !std::exchange(o.paused, true);
    if (s->started && !s->paused) {
        s->paused = true;
        any = true;
    }
    if (any) record(AudioRecord::Kind::Pause, id, *s, s->clip ? s->clip->name() : std::string(), s->volume);
}

void NullAudioBackend::unpause(AudioSourceId id) {
    Source* s = find(id);
    if (!s) return;
    bool any = false;
    for (auto& o : s->oneShots) any |= std::exchange(o.paused, false);
    if (s->started && s->paused) {
        s->paused = false;
        any = true;
    }
    if (any) record(AudioRecord::Kind::Unpause, id, *s, s->clip ? s->clip->name() : std::string(), s->volume);
}

void NullAudioBackend::playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip,
                                   float volumeScale) {
    Source* s = find(id);
    if (!s || !clip) return;
    volumeScale = clampVolume(volumeScale);
    // With a source volume of 0.5 and a scale of 0.5 the record shows 0.25. It is written before
    // the frame check, so an empty clip is recorded too.
    record(AudioRecord::Kind::OneShot, id, *s, clip->name(), s->volume * volumeScale);
    if (clip->frames() == 0) return;
    // The length is read first because the next line moves the clip away.
    const float length = clip->length();
    s->oneShots.push_back(OneShot{std::move(clip), volumeScale, length, false});
}

void NullAudioBackend::setVolume(AudioSourceId id, float volume) {
    if (Source* s = find(id)) s->volume = clampVolume(volume);
}

void NullAudioBackend::setMute(AudioSourceId id, bool mute) {
    if (Source* s = find(id)) s->mute = mute;
}

void NullAudioBackend::setLoop(AudioSourceId id, bool loop) {
    if (Source* s = find(id)) s->loop = loop;
}

void NullAudioBackend::setPitch(AudioSourceId id, float pitch) {
    if (Source* s = find(id)) s->pitch = clampPitch(pitch);
}

void NullAudioBackend::setSpatialBlend(AudioSourceId id, float blend) {
    // std::clamp lets NaN through, so NaN is turned into 0 beforehand.
    if (Source* s = find(id)) s->spatialBlend = std::isnan(blend) ? 0.f : std::clamp(blend, 0.f, 1.f);
}

void NullAudioBackend::setPosition(AudioSourceId id, const Vec3& position) {
    if (Source* s = find(id)) s->position = position;
}

float NullAudioBackend::time(AudioSourceId id) const {
    const Source* s = source(id);
    return s ? s->time : 0.f;
}

void NullAudioBackend::setTime(AudioSourceId id, float seconds) {
    if (Source* s = find(id)) s->time = clampTime(s->clip.get(), seconds);
}

bool NullAudioBackend::isPlaying(AudioSourceId id) const {
    const Source* s = source(id);
    if (!s) return false;
    // The listener's pause is not looked at: a started source still counts as playing while the
    // listener holds everything.
    if (s->started && !s->paused) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(), [](const OneShot& o) { return !o.paused; });
}

bool NullAudioBackend::isPaused(AudioSourceId id) const {
    const Source* s = source(id);
    // This concerns the main clip alone; paused one-shots do not make a source paused.
    return s && s->started && s->paused;
}

void NullAudioBackend::setListenerVolume(float volume) {
    listenerVolume_ = clampVolume(volume);
}

void NullAudioBackend::setListenerPaused(bool paused) {
    listenerPaused_ = paused;
}

void NullAudioBackend::setListenerPose(const Vec3& position, const Vec3&, const Vec3&) {
    listenerPosition_ = position;
}

void NullAudioBackend::update(float realDeltaSeconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (listenerPaused_ || !(realDeltaSeconds > 0)) return;
    for (auto& [id, s] : sources_) {
        const float step = realDeltaSeconds * s.pitch;
        if (s.started && !s.paused) {
            s.time += step;
            // s.clip can be used without a check: play() sets started only with a clip present,
            // and setClip() clears it.
            const float length = s.clip->length();
            if (s.time >= length) {
                if (s.loop) {
                    // The overshoot is kept: in a clip of 1.5 seconds, a position of 1.7 wraps to
                    // 0.2. fmod also copes with a step longer than the whole clip.
                    s.time = std::fmod(s.time, length);
                } else {
                    s.started = false;
                    s.time = 0;
                }
            }
        }
        for (auto& o : s.oneShots) {
            // What remains is counted in clip seconds, so at pitch 2 a one-second one-shot ends
            // after half a second of real time.
            if (!o.paused) o.remaining -= step;
        }
        std::erase_if(s.oneShots, [](const OneShot& o) { return o.remaining <= 0; });
    }
}

}  // namespace bs
