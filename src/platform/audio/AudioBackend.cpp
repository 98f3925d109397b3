/*
 * Limits volume, pitch and seek position, testing for NaN separately because std::clamp does not
 * turn it into a bound.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace bs {

float AudioBackend::clampVolume(float volume) {
    return std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

float AudioBackend::clampPitch(float pitch) {
    return std::isnan(pitch) ? 0.01f : std::clamp(pitch, 0.01f, 3.f);
}

float AudioBackend::clampTime(const AudioClip* clip, float seconds) {
    if (!clip || clip->frames() == 0 || std::isnan(seconds) || seconds <= 0) return 0.f;
    // A clip of 48000 frames at 48000 Hz ends at 47999 / 48000, so a seek to 1 s lands on the last
    // frame.
    const float last = static_cast<float>(clip->frames() - 1) / clip->sampleRate();
    return std::min(seconds, last);
}

}  // namespace bs
