/*
 * Turns clips into OpenAL buffers on first use and gives the same buffer name back on later calls.
 * A lookup by clip id comes first; on a miss, entries of dead clips are swept out, the samples are
 * matched to a format the device takes, uploaded, and remembered beside a weak reference to the
 * clip, so the cache itself keeps no clip alive.
 */
#include "platform/audio/OpenAlBufferCache.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

static_assert(std::is_same_v<ALuint, unsigned>, "buffer names cross the header as unsigned");

namespace bs {

OpenAlBufferCache::~OpenAlBufferCache() {
    for (auto& [id, e] : buffers_) alDeleteBuffers(1, &e.buffer);
}

unsigned OpenAlBufferCache::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->frames() == 0) return 0;
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second.buffer;
    // Sweeping only on a miss leaves a repeated play at the cost of one map lookup.
    sweep();

    const bool stereo = clip->channels() == 2;
    std::vector<std::int16_t> converted;
    const void* data = nullptr;
    std::size_t bytes = 0;
    ALenum format = 0;
    if (clip->format() == SampleFormat::Float32 && floatBuffers_) {
        data = clip->floatSamples().data();
        bytes = clip->floatSamples().size_bytes();
        format = stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    } else {
        if (clip->format() == SampleFormat::Float32) {
            converted.reserve(clip->floatSamples().size());
            for (float f : clip->floatSamples()) {
                // Clamped first, since a sample beyond full scale would not fit into 16 bits: 1.5
                // becomes 1.0 and then 32767, while -1.0 becomes -32767.
                converted.push_back(
                    static_cast<std::int16_t>(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f)));
            }
            data = converted.data();
            bytes = converted.size() * sizeof(std::int16_t);
        } else {
            data = clip->int16Samples().data();
            bytes = clip->int16Samples().size_bytes();
        }
        format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    }
    // alBufferData takes the size as a signed ALsizei, so a larger count would not survive the
    // cast below.
    if (bytes > static_cast<std::size_t>(INT_MAX)) {
        Log::error("Audio clip \"" + clip->name() + "\" is too long to be played");
        return 0;
    }
    // Drops an error left by an earlier call, so the check after the upload sees only what these
    // calls raised.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), clip->sampleRate());
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
        Log::error("Audio clip \"" + clip->name() + "\" could not be given to OpenAL (error " +
                   std::to_string(e) + ")");
        // Nothing is stored on failure, so the next call for this clip tries the upload again.
        if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip->id(), Entry{clip, buffer});
    return buffer;
}

void OpenAlBufferCache::sweep() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bs
