#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace bs {

enum class AudioMode { Auto, OpenAl, Null };

// The engine's current audio backend. Until start() (and after shutdown()) it is a null backend, so
// audio components work in every test without a device. The listener's volume and pause belong here,
// not to a backend: a backend put in later takes them over.
class Audio {
public:
    // Auto reads BROADSIDE_AUDIO ("null" or "openal"); anything else, or nothing, means OpenAL when a
    // device opens. When OpenAL cannot open a device, a warning is logged and the null backend is used;
    // in Auto, a machine with no output at all (AudioOutputProbe) gets the null backend and the one
    // warning without OpenAL being asked, so no library prints its own errors.
    static void start(AudioMode mode = AudioMode::Auto);
    static void shutdown();

    static AudioBackend& backend();
    // Puts a backend in (tests: a NullAudioBackend to inspect, a loopback OpenAlBackend); null means a
    // fresh null backend. Sources made by the previous backend are forgotten with it.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // Changes whenever the backend is replaced; sources remember it to know their id is still good.
    static std::uint64_t generation();

    static void setListenerVolume(float volume);
    static float listenerVolume();
    static void setListenerPaused(bool paused);
    static bool listenerPaused();

    // Once a frame with the real time step.
    static void update(float realDeltaSeconds);

    // "null", "openal" or "auto" (any case); other text is Auto.
    static AudioMode parseMode(std::string_view text);
};

}  // namespace bs
