#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class AudioClip;
class AudioSource;
}  // namespace bs

// A sound placed in a scene: plays its object's audio source now, after a delay or in a loop of random
// clips, and follows the user's sound switch and volume. Its delays run in game time.
class CustomAudioSource : public bs::Component {
public:
    float DelayedStart = 0.f;
    bool IsAutoPlay = false;
    bool IsDestroyOnEnd = false;
    bool IsMuteOnPause = true;
    bool IsMuteOnEnd = true;
    bool IsCustomLoop = false;
    float LoopInterval = 0.f;
    std::vector<bs::AssetRef<bs::AudioClip>> LoopSounds;
    bs::Ref<bs::AudioSource> source;
    float preferredVolume = 0.f;
    bool isNeedToContinue = false;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void Play();
    void Stop();
    void Pause();
    void Resume();

private:
    void PlayInternal();
    void SchedulePlay(float delay);
    void OnSoundChanged();
    void OnSoundVolumeChanged();
};
