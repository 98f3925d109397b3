/*
 * Makes the audio components known to the type registry by name, after the audio module's own
 * types, with a flag that turns later calls into no-ops.
 */
#include "services/AudioServiceTypes.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/TypeRegistry.h"
#include "services/AudioFader.h"
#include "services/AudioSliderController.h"
#include "services/CustomAudioSource.h"
#include "services/CustomMusicSource.h"
#include "services/MusicPlayer.h"
#include "services/SoundPlayer.h"

void registerAudioServiceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The templates of the players carry audio sources.
    bs::AudioModule::registerTypes();
    auto& r = bs::TypeRegistry::instance();
    // Content finds a component by this string, so changing one breaks content that uses the name.
    r.add<SoundPlayer>("SoundPlayer");
    r.add<MusicPlayer>("MusicPlayer");
    r.add<CustomMusicSource>("CustomMusicSource");
    r.add<AudioFader>("AudioFader");
    r.add<CustomAudioSource>("CustomAudioSource");
    r.add<AudioSliderController>("AudioSliderController");
}
