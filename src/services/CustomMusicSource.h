#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class AudioClip;
class AudioSource;
}  // namespace bs

class AudioFader;

// One music track on its own object: fades in, fades out before the clip ends, mutes and waits while
// sound is switched off, and hands over to the music player's next track when it is over.
class CustomMusicSource : public bs::Component {
public:
    bs::AssetRef<bs::AudioClip> Clip;
    bool Fade = true;
    // Kept for content: the track object is destroyed when playback ends in any case.
    bool DestroyOnEnd = true;
    float MaxVolume = 1.f;
    float FadeTime = 1.5f;
    // Muted and waiting to resume.
    bool Wait = false;
    bs::Ref<bs::AudioSource> s;
    bs::Ref<AudioFader> fader;
    // Playback position to return to on resume.
    float wait_time = 0.f;
    // The track is ending: pause and resume no longer act.
    bool stop = false;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void HandleMusicChanged();
    void HandleMusicVolumeChanged();
    void SetEndFade();
    void SetFader(float from, float to, bool stopAtEnd);
    void Pause();
    void ForceResume();
    void Resume();

private:
    // The object's audio source, taken (or added) the first time it is needed.
    bs::AudioSource& source();
    bool fading() const;
    void removeFader();
};
