#pragma once

#include "platform/core/Component.h"

namespace bs {

// Where the mix is heard from: the audio module places the mixer's listener at the most recently
// enabled listener each frame. The global volume and pause belong to the class, as they do to the mix.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;

    // The listener the mix is heard from; null when none is enabled.
    static AudioListener* current();

    static float volume();
    static void setVolume(float volume);
    // Pausing holds every source where it is; resuming lets them all go on.
    static bool pause();
    static void setPause(bool paused);
};

}  // namespace bs
