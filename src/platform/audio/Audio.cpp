/*
 * Owns the process's one audio backend and the listener settings that outlive it. Every
 * replacement ends in install(), which hands the stored volume and pause to the new backend and
 * raises the generation number. start() chooses from the mode, the environment and the output
 * probe. The other calls go through backend(), which creates a null backend on demand, so they
 * work before start().
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioOutputProbe.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Log.h"

namespace bs {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    // Starts at 1 and becomes 2 with the first install, so a source that still remembers 0 matches
    // no backend.
    std::uint64_t generation = 1;
    float listenerVolume = 1;
    bool listenerPaused = false;
};

AudioState& state() {
    static AudioState s;
    return s;
}

void install(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = state();
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // The old backend goes first: two OpenAL devices at once are not needed and not always possible.
    s.backend.reset();
    s.backend = std::move(backend);
    s.backend->setListenerVolume(s.listenerVolume);
    s.backend->setListenerPaused(s.listenerPaused);
    ++s.generation;
}

}  // namespace

AudioMode Audio::parseMode(std::string_view text) {
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "null") return AudioMode::Null;
    if (t == "openal") return AudioMode::OpenAl;
    return AudioMode::Auto;
}

void Audio::start(AudioMode mode) {
    if (mode == AudioMode::Auto) {
        // Only Auto looks at the environment, so a mode given in code wins over the variable.
        if (const char* env = std::getenv("BROADSIDE_AUDIO")) mode = parseMode(env);
    }
    if (mode == AudioMode::Null) {
        install(std::make_unique<NullAudioBackend>());
        Log::info("Audio: sound is off (null audio backend)");
        return;
    }
    std::string error;
    // An explicit OpenAl, even one that came from the environment, skips the probe and goes
    // straight to opening the device.
    if (mode == AudioMode::Auto && !AudioOutputProbe::fromEnvironment().outputMayOpen(error)) {
        Log::warning("Audio: " + error + "; using the null audio backend");
        install(std::make_unique<NullAudioBackend>());
        return;
    }
    // Released before the attempt, since install() would drop the old device only after the new
    // one had been opened.
    state().backend.reset();
    if (auto openal = OpenAlBackend::openDevice({}, &error)) {
        Log::info("Audio: OpenAL Soft on \"" + openal->deviceName() + "\"");
        install(std::move(openal));
        return;
    }
    Log::warning("Audio: " + error + "; using the null audio backend");
    install(std::make_unique<NullAudioBackend>());
}

void Audio::shutdown() {
    install(nullptr);
}

AudioBackend& Audio::backend() {
    AudioState& s = state();
    if (!s.backend) install(nullptr);
    return *s.backend;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    install(std::move(backend));
}

std::uint64_t Audio::generation() {
    // Called for its side effect: it creates a missing backend, so the number returned belongs to
    // one that exists.
    backend();
    return state().generation;
}

void Audio::setListenerVolume(float volume) {
    AudioState& s = state();
    // Clamped before it is stored, so a later backend receives the same limited value.
    s.listenerVolume = AudioBackend::clampVolume(volume);
    backend().setListenerVolume(s.listenerVolume);
}

float Audio::listenerVolume() {
    return state().listenerVolume;
}

void Audio::setListenerPaused(bool paused) {
    state().listenerPaused = paused;
    backend().setListenerPaused(paused);
}

bool Audio::listenerPaused() {
    return state().listenerPaused;
}

void Audio::update(float realDeltaSeconds) {
    backend().update(realDeltaSeconds);
}

}  // namespace bs
