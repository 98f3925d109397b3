/*
 * Keeps the enabled listeners in enabling order, so disabling the current one hands the role back
 * to the one enabled before it.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/Audio.h"

namespace bs {
namespace {

std::vector<AudioListener*>& enabledListeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

AudioListener::~AudioListener() {
    // The list holds plain pointers, so a listener must leave it on destruction or current() could
    // return a dangling one.
    std::erase(enabledListeners(), this);
}

void AudioListener::onEnable() {
    // Erased first, so a repeated enable moves the listener to the end without a duplicate.
    std::erase(enabledListeners(), this);
    enabledListeners().push_back(this);
}

void AudioListener::onDisable() {
    std::erase(enabledListeners(), this);
}

AudioListener* AudioListener::current() {
    auto& l = enabledListeners();
    return l.empty() ? nullptr : l.back();
}

float AudioListener::volume() {
    return Audio::listenerVolume();
}
void AudioListener::setVolume(float volume) {
    Audio::setListenerVolume(volume);
}
bool AudioListener::pause() {
    return Audio::listenerPaused();
}
void AudioListener::setPause(bool paused) {
    Audio::setListenerPaused(paused);
}

}  // namespace bs
