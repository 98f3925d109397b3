/*
 * Connects the audio classes to the type registry and the engine's frame loop, and hands back the
 * existing module when installed again.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace bs {

void AudioModule::registerTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
}

AudioModule& AudioModule::install(Engine& engine) {
    registerTypes();
    if (AudioModule* m = engine.module<AudioModule>()) return *m;
    auto module = std::make_unique<AudioModule>();
    // Taken before the move, which empties the pointer but leaves the object where it is.
    AudioModule& ref = *module;
    engine.addModule(std::move(module));
    return ref;
}

void AudioModule::endOfFrame() {
    AudioBackend& backend = Audio::backend();
    if (AudioListener* l = AudioListener::current()) {
        const Transform& t = l->transform();
        backend.setListenerPose(t.position(), t.forward(), t.up());
    }
    for (AudioSource* s : AudioSource::all()) {
        if (s->alive()) s->syncToMixer();
    }
    // Comes last, so the mixer advances with this frame's pose and source changes; the unscaled
    // step keeps it advancing while the time scale is 0.
    backend.update(Time::unscaledDeltaTime());
}

}  // namespace bs
