/*
 * Plays sounds through OpenAL, on an output device or on a loopback device whose mix is fetched
 * with render(). Each source id maps to a SourceState with one AL source for its main clip and a
 * list of one-shot voices, which are taken from a shared pool and go back to it. The wanted state
 * (started, paused, listener paused) is kept here, and run() brings the AL sources in line with
 * it. AL does not report back when a clip ends, so methods poll the AL state through
 * finishIfStopped() and reapOneShots(). AL calls act on the current context, so makeCurrent() has
 * to come before them.
 */
#include "platform/audio/OpenAlBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlBufferCache.h"
#include "platform/core/Log.h"

namespace bs {
namespace {

// One playing one-shot. The clip is held for as long as the voice is in use, and serial gives the
// order of starting, by which the oldest voice is chosen when one must be given up.
struct OneShotVoice {
    ALuint al = 0;
    std::shared_ptr<const AudioClip> clip;
    float scale = 1;
    bool paused = false;
    std::uint64_t serial = 0;
};

// What the backend knows of one source. An al of 0 means OpenAL had no source to give: the
// settings are still stored, but its main clip does not play.
struct SourceState {
    ALuint al = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    float pitch = 1;
    float blend = 0;
    Vec3 position{0, 0, 0};
    // started stays true while the clip is paused. paused is the source's own pause and is kept
    // apart from the listener's, so that ending one does not end the other.
    bool started = false;
    bool paused = false;
    // Where the next play() starts, and where a play held back by the listener's pause will start.
    float startTime = 0;
    std::vector<OneShotVoice> oneShots;
};

ALint stateOf(ALuint al) {
    // A missing AL source reads as stopped, so callers need no separate check for 0.
    ALint st = AL_STOPPED;
    if (al) alGetSourcei(al, AL_SOURCE_STATE, &st);
    return st;
}

// Starts or holds a voice without ever restarting one that has finished.
void run(ALuint al, bool shouldRun) {
    if (!al) return;
    const ALint st = stateOf(al);
    // A voice already playing is left alone too, because alSourcePlay on a playing source would
    // start it again from the beginning.
    if (shouldRun && (st == AL_INITIAL || st == AL_PAUSED)) {
        alSourcePlay(al);
    } else if (!shouldRun && st == AL_PLAYING) {
        alSourcePause(al);
    }
}

// Our world is left-handed (z forward); OpenAL's is right-handed, so z is mirrored at the boundary.
void toAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

std::string alcErrorText(ALCdevice* device) {
    const ALCenum e = alcGetError(device);
    const ALCchar* s = alcGetString(device, e);
    // An error code without a text is reported by its number.
    return s ? s : "ALC error " + std::to_string(e);
}

}  // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    std::string deviceName;

    std::unordered_map<AudioSourceId, SourceState> sources;
    AudioSourceId nextId = 1;
    std::unique_ptr<OpenAlBufferCache> buffers;
    std::vector<ALuint> idleVoices;
    int liveOneShots = 0;
    std::uint64_t nextSerial = 1;
    bool warnedNoVoice = false;

    float listenerVolume = 1;
    bool listenerPaused = false;

    ~Impl() {
        // Without a context no AL object can exist, so closing the device is enough. This is the
        // path taken when opening fails halfway.
        if (!context) {
            if (device) alcCloseDevice(device);
            return;
        }
        makeCurrent();
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, so the
        // sources go before the buffer cache. The context is then released and destroyed, and the
        // device is closed last.
        for (auto& [id, s] : sources) {
            for (auto& v : s.oneShots) {
                alSourceStop(v.al);
                alDeleteSources(1, &v.al);
            }
            if (s.al) {
                alSourceStop(s.al);
                alDeleteSources(1, &s.al);
            }
        }
        for (ALuint v : idleVoices) alDeleteSources(1, &v);
        buffers.reset();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    void makeCurrent() const {
        // Another context may have become current since the last call; the comparison avoids
        // switching when nothing has changed.
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    SourceState* find(AudioSourceId id) {
        auto it = sources.find(id);
        return it == sources.end() ? nullptr : &it->second;
    }

    bool finishIfStopped(SourceState& s) {
        // A clip that ran out is noticed only here. A voice held before its first start is
        // AL_INITIAL, not AL_STOPPED, so it is not mistaken for a finished one.
        if (s.started && stateOf(s.al) == AL_STOPPED) {
            s.started = false;
            s.paused = false;
            s.startTime = 0;
        }
        return s.started;
    }

    float gainOf(const SourceState& s, float scale) const { return s.mute ? 0.f : s.volume * scale; }

    void place(ALuint al, const SourceState& s) {
        ALfloat pos[3] = {0, 0, 0};
        // At blend 0 the voice sits at the listener's own position, so distance and direction have
        // no effect. Above 0 it is placed in the world, and a blend of 0.3 places it just as 1
        // does.
        const bool flat = s.blend <= 0;
        if (!flat) toAl(s.position, pos);
        alSourcei(al, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
        alSourcefv(al, AL_POSITION, pos);
    }

    // Sends gain, pitch and place to the main voice and to the one-shots in flight, so a changed
    // setting is heard on sounds that have already started.
    void applyVoices(const SourceState& s) {
        if (s.al) {
            alSourcef(s.al, AL_GAIN, gainOf(s, 1.f));
            alSourcef(s.al, AL_PITCH, s.pitch);
            place(s.al, s);
        }
        for (const auto& v : s.oneShots) {
            alSourcef(v.al, AL_GAIN, gainOf(s, v.scale));
            alSourcef(v.al, AL_PITCH, s.pitch);
            place(v.al, s);
        }
    }

    void releaseVoice(OneShotVoice& v) {
        alSourceStop(v.al);
        // The buffer is detached so that it can be deleted while the voice waits in the pool;
        // OpenAL allows this only once the source is stopped. The entry stays in its oneShots
        // list, and the caller must remove it.
        alSourcei(v.al, AL_BUFFER, 0);
        idleVoices.push_back(v.al);
        v.al = 0;
        v.clip.reset();
        --liveOneShots;
    }

    void reapOneShots() {
        for (auto& [id, s] : sources) {
            std::erase_if(s.oneShots, [&](OneShotVoice& v) {
                // Voices that are paused, or still waiting for the listener's pause to end, are
                // not AL_STOPPED and so are kept.
                if (stateOf(v.al) != AL_STOPPED) return false;
                releaseVoice(v);
                return true;
            });
        }
    }

    void stealOldestOneShot() {
        SourceState* owner = nullptr;
        std::size_t index = 0;
        std::uint64_t oldest = UINT64_MAX;
        for (auto& [id, s] : sources) {
            for (std::size_t i = 0; i < s.oneShots.size(); ++i) {
                // Serials grow with each one-shot, so the smallest belongs to the one started
                // first, whichever source owns it.
                if (s.oneShots[i].serial < oldest) {
                    oldest = s.oneShots[i].serial;
                    owner = &s;
                    index = i;
                }
            }
        }
        if (!owner) return;
        releaseVoice(owner->oneShots[index]);
        owner->oneShots.erase(owner->oneShots.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Finds an AL source for a one-shot: an idle one first, then a new one, then the oldest
    // one-shot's. The voice returned is not yet counted in liveOneShots; playOneShot() does that.
    // Returns 0 if nothing can be had.
    ALuint acquireVoice() {
        // Finished voices are collected first, so that a one-shot still sounding is not cut off
        // while a finished one holds a place.
        reapOneShots();
        if (liveOneShots >= kMaxOneShots) stealOldestOneShot();
        if (idleVoices.empty()) {
            // Clears an error left by an earlier call, which would otherwise look like a failure
            // of alGenSources.
            alGetError();
            ALuint al = 0;
            alGenSources(1, &al);
            if (alGetError() == AL_NO_ERROR) return al;
            // With no one-shot in flight there is nothing to take over. Past this check the steal
            // is sure to put a voice into the pool, so back() below has an element.
            if (liveOneShots == 0) {
                if (!warnedNoVoice) Log::warning("Audio: OpenAL has no voice left for a one-shot");
                warnedNoVoice = true;
                return 0;
            }
            stealOldestOneShot();
        }
        ALuint al = idleVoices.back();
        idleVoices.pop_back();
        return al;
    }
};

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    Impl& m = *impl_;
    // The extension query and the distance model both need a current context, so this comes first.
    m.makeCurrent();
    m.buffers = std::make_unique<OpenAlBufferCache>(alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE);
    ALCint rate = 0;
    // The rate is read back from the device, since the one it really uses can differ from the one
    // asked for.
    alcGetIntegerv(m.device, ALC_FREQUENCY, 1, &rate);
    m.sampleRate = rate;
    if (const ALCchar* n = alcGetString(m.device, ALC_DEVICE_SPECIFIER)) m.deviceName = n;
    // With OpenAL's default reference distance and rolloff of 1, a positioned voice 4 units away
    // is heard at a gain of 1/4, and one nearer than 1 unit is no louder than at 1.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

// Defined here because destroying impl_ needs the full definition of Impl.
OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const std::string& deviceName, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // An empty name asks for the default device. From here on impl owns the device, so the early
    // returns below close it through ~Impl().
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl->device) {
        if (error) *error = "no audio output device could be opened";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context) {
        if (error) *error = "the audio device gave no context: " + alcErrorText(impl->device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, std::string* error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        if (error) *error = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!impl->device) {
        if (error) *error = "the loopback device could not be opened";
        return nullptr;
    }
    // render() hands over interleaved stereo floats, so a rate that cannot be mixed in that format
    // is turned down before a context is made.
    if (alcIsRenderFormatSupportedSOFT(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) !=
        ALC_TRUE) {
        if (error)
            *error = "the loopback device cannot mix stereo float at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // Pairs of name and value, closed by a 0. Headphone processing (HRTF) and the output limiter
    // are switched off, so neither alters the rendered samples.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (!impl->context) {
        if (error) *error = "the loopback device gave no context: " + alcErrorText(impl->device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

bool OpenAlBackend::isLoopback() const {
    return impl_->loopback;
}
int OpenAlBackend::sampleRate() const {
    return impl_->sampleRate;
}
const std::string& OpenAlBackend::deviceName() const {
    return impl_->deviceName;
}

void OpenAlBackend::render(std::span<float> out) {
    Impl& m = *impl_;
    if (!m.loopback) {
        // A real device plays its mix itself, so there is nothing to fetch and the caller gets
        // silence.
        std::fill(out.begin(), out.end(), 0.f);
        return;
    }
    m.makeCurrent();
    // The call counts frames, not floats: a span of 960 floats is 480 stereo frames.
    alcRenderSamplesSOFT(m.device, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

std::vector<float> OpenAlBackend::render(int frames) {
    // A negative count is treated as 0 and gives an empty result; otherwise there are two floats
    // per frame.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2);
    render(std::span<float>(out));
    return out;
}

AudioSourceId OpenAlBackend::createSource() {
    Impl& m = *impl_;
    m.makeCurrent();
    alGetError();
    SourceState s;
    alGenSources(1, &s.al);
    if (alGetError() != AL_NO_ERROR) {
        // The caller still gets a valid id, so its settings are kept and later calls work as
        // usual; the checks on al skip the missing voice.
        s.al = 0;
        Log::warning("Audio: OpenAL has no source left; this audio source stays silent");
    }
    const AudioSourceId id = m.nextId++;
    m.applyVoices(s);
    m.sources.emplace(id, std::move(s));
    return id;
}

void OpenAlBackend::destroySource(AudioSourceId id) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return;
    m.makeCurrent();
    // One-shot voices return to the pool for other sources, while the main AL source is deleted.
    // The released entries disappear with the map entry below.
    for (auto& v : s->oneShots) m.releaseVoice(v);
    if (s->al) {
        alSourceStop(s->al);
        alDeleteSources(1, &s->al);
    }
    m.sources.erase(id);
}

void OpenAlBackend::setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return;
    m.makeCurrent();
    const ALuint buffer = m.buffers->bufferFor(clip);
    if (s->al) {
        // OpenAL rejects a new buffer on a source that is playing or paused, so the stop must come
        // first.
        alSourceStop(s->al);
        alSourcei(s->al, AL_BUFFER, static_cast<ALint>(buffer));
    }
    s->clip = std::move(clip);
    s->started = false;
    s->paused = false;
    s->startTime = 0;
}

void OpenAlBackend::play(AudioSourceId id) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s || !s->clip || !s->al || s->clip->frames() == 0) return;
    m.makeCurrent();
    // Called before started is read, so that a clip that has just run out counts as finished, not
    // as playing.
    m.finishIfStopped(*s);
    // A source in progress restarts from 0, and an idle one begins where setTime() left it: after
    // setTime(2), the first play() starts at 2 seconds, the next at 0.
    const float start = s->started ? 0.f : s->startTime;
    // Rewinding puts the source into AL_INITIAL, from which run() can start it; a stopped one
    // would be left alone.
    alSourceRewind(s->al);
    alSourcei(s->al, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
    if (start > 0) alSourcef(s->al, AL_SEC_OFFSET, start);
    s->started = true;
    s->paused = false;
    // Kept for time(), which reports it as long as the listener's pause holds the voice back.
    s->startTime = start;
    run(s->al, !m.listenerPaused);
}

void OpenAlBackend::stop(AudioSourceId id) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return;
    m.makeCurrent();
    for (auto& v : s->oneShots) m.releaseVoice(v);
    s->oneShots.clear();
    if (s->al) alSourceStop(s->al);
    s->started = false;
    s->paused = false;
    s->startTime = 0;
}

void OpenAlBackend::pause(AudioSourceId id) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return;
    m.makeCurrent();
    for (auto& v : s->oneShots) {
        // The flag is set even if the voice is not sounding now, so one held by the listener's
        // pause stays silent when that pause ends.
        v.paused = true;
        run(v.al, false);
    }
    // A clip that has just ended is marked finished here and not paused, so a later unpause() has
    // nothing to resume.
    if (m.finishIfStopped(*s) && !s->paused) {
        s->paused = true;
        run(s->al, false);
    }
}

void OpenAlBackend::unpause(AudioSourceId id) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return;
    m.makeCurrent();
    for (auto& v : s->oneShots) {
        v.paused = false;
        // While the listener is paused only the flag changes; setListenerPaused(false) starts the
        // voice later.
        run(v.al, !m.listenerPaused);
    }
    if (s->started && s->paused) {
        s->paused = false;
        run(s->al, !m.listenerPaused);
    }
}

void OpenAlBackend::playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s || !clip || clip->frames() == 0) return;
    m.makeCurrent();
    // The buffer is fetched before a voice is taken: returning on a missing buffer after that
    // would leave the voice in neither the pool nor a list.
    const ALuint buffer = m.buffers->bufferFor(clip);
    if (!buffer) return;
    // This may remove entries from this source's own oneShots, so hold no reference into that list
    // across the call. s stays valid because the sources map is not changed.
    const ALuint al = m.acquireVoice();
    if (!al) return;
    OneShotVoice v;
    v.al = al;
    v.clip = std::move(clip);
    v.scale = clampVolume(volumeScale);
    v.serial = m.nextSerial++;
    // A pooled voice is left stopped; rewinding lets run() start it.
    alSourceRewind(al);
    alSourcei(al, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(al, AL_LOOPING, AL_FALSE);
    alSourcef(al, AL_GAIN, m.gainOf(*s, v.scale));
    alSourcef(al, AL_PITCH, s->pitch);
    m.place(al, *s);
    ++m.liveOneShots;
    s->oneShots.push_back(std::move(v));
    run(al, !m.listenerPaused);
}

void OpenAlBackend::setVolume(AudioSourceId id, float volume) {
    Impl& m = *impl_;
    if (SourceState* s = m.find(id)) {
        m.makeCurrent();
        s->volume = clampVolume(volume);
        m.applyVoices(*s);
    }
}

void OpenAlBackend::setMute(AudioSourceId id, bool mute) {
    Impl& m = *impl_;
    if (SourceState* s = m.find(id)) {
        m.makeCurrent();
        s->mute = mute;
        m.applyVoices(*s);
    }
}

void OpenAlBackend::setLoop(AudioSourceId id, bool loop) {
    Impl& m = *impl_;
    if (SourceState* s = m.find(id)) {
        m.makeCurrent();
        s->loop = loop;
        // Only the main voice loops; one-shots are started with looping off and left that way.
        if (s->al) alSourcei(s->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlBackend::setPitch(AudioSourceId id, float pitch) {
    Impl& m = *impl_;
    if (SourceState* s = m.find(id)) {
        m.makeCurrent();
        s->pitch = clampPitch(pitch);
        m.applyVoices(*s);
    }
}

void OpenAlBackend::setSpatialBlend(AudioSourceId id, float blend) {
    Impl& m = *impl_;
    if (SourceState* s = m.find(id)) {
        m.makeCurrent();
        s->blend = std::isnan(blend) ? 0.f : std::clamp(blend, 0.f, 1.f);
        m.applyVoices(*s);
    }
}

void OpenAlBackend::setPosition(AudioSourceId id, const Vec3& position) {
    Impl& m = *impl_;
    if (SourceState* s = m.find(id)) {
        m.makeCurrent();
        s->position = position;
        m.applyVoices(*s);
    }
}

float OpenAlBackend::time(AudioSourceId id) const {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return 0.f;
    m.makeCurrent();
    // Without a started clip this is where the next play() will begin, which is 0 after a clip has
    // run out.
    if (!m.finishIfStopped(*s)) return s->startTime;
    // Started but held by the listener's pause: the voice has not begun, so the stored start is
    // the position.
    if (stateOf(s->al) == AL_INITIAL) return s->startTime;
    ALfloat t = 0;
    alGetSourcef(s->al, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlBackend::setTime(AudioSourceId id, float seconds) {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return;
    m.makeCurrent();
    const float t = clampTime(s->clip.get(), seconds);
    // Stored in either case: an idle source begins here on its next play(), and a held one reports
    // it through time().
    s->startTime = t;
    if (m.finishIfStopped(*s)) alSourcef(s->al, AL_SEC_OFFSET, t);
}

bool OpenAlBackend::isPlaying(AudioSourceId id) const {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return false;
    m.makeCurrent();
    // Sounds held only by the listener's pause still count as playing, for the main clip as well
    // as for one-shots.
    if (m.finishIfStopped(*s) && !s->paused) return true;
    return std::any_of(s->oneShots.begin(), s->oneShots.end(),
                       [](const OneShotVoice& v) { return !v.paused && stateOf(v.al) != AL_STOPPED; });
}

bool OpenAlBackend::isPaused(AudioSourceId id) const {
    Impl& m = *impl_;
    SourceState* s = m.find(id);
    if (!s) return false;
    m.makeCurrent();
    return m.finishIfStopped(*s) && s->paused;
}

void OpenAlBackend::setListenerVolume(float volume) {
    Impl& m = *impl_;
    m.makeCurrent();
    m.listenerVolume = clampVolume(volume);
    alListenerf(AL_GAIN, m.listenerVolume);
}

float OpenAlBackend::listenerVolume() const {
    return impl_->listenerVolume;
}

void OpenAlBackend::setListenerPaused(bool paused) {
    Impl& m = *impl_;
    m.makeCurrent();
    m.listenerPaused = paused;
    for (auto& [id, s] : m.sources) {
        // A voice runs only if neither pause applies, so a source paused on its own stays paused
        // when the listener resumes. A voice held since play() is started here for the first time.
        if (s.started) run(s.al, !paused && !s.paused);
        for (auto& v : s.oneShots) run(v.al, !paused && !v.paused);
    }
}

bool OpenAlBackend::listenerPaused() const {
    return impl_->listenerPaused;
}

void OpenAlBackend::setListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) {
    Impl& m = *impl_;
    m.makeCurrent();
    ALfloat pos[3];
    ALfloat orientation[6];
    toAl(position, pos);
    // OpenAL expects the forward vector followed by the up vector in one array of six. Our forward
    // (0, 0, 1) becomes (0, 0, -1).
    toAl(forward, orientation);
    toAl(up, orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The elapsed time is ignored because OpenAL keeps its own clock; this only collects what has
// ended since the last call.
void OpenAlBackend::update(float) {
    Impl& m = *impl_;
    m.makeCurrent();
    m.reapOneShots();
    for (auto& [id, s] : m.sources) m.finishIfStopped(s);
}

std::size_t OpenAlBackend::bufferCount() const {
    return impl_->buffers->size();
}

int OpenAlBackend::oneShotCount() const {
    Impl& m = *impl_;
    m.makeCurrent();
    // Finished voices are collected first, so the count covers one-shots still playing, paused or
    // held.
    m.reapOneShots();
    return m.liveOneShots;
}

}  // namespace bs
