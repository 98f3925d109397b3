#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace bs {

class AudioClip;

// Plays clips from its object. Fields in order: clip, volume, loop, playOnAwake, spatialBlend, mute,
// pitch. With playOnAwake it starts each time it is enabled; disabling or destroying it stops it.
// The mixer's source is made on first use, so templates and silent objects cost nothing, and made
// again (with the settings) when the engine's audio backend has been replaced.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    const AssetRef<AudioClip>& clip() const { return clip_; }
    // Stops what the source was playing (one-shots go on).
    void setClip(AssetRef<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);

    void play();
    void stop();
    void pause();
    void unPause();
    // Plays `clip` once over whatever the source plays, at volume() × volumeScale.
    void playOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.f);

    bool isPlaying() const;
    // Playback position in seconds.
    float time() const;
    void setTime(float seconds);

    // Pushes changed fields and the object's position to the mixer; the audio module calls it once a
    // frame for every live source, so fields written directly (content, inspector) take effect too.
    void syncToMixer();

    // Every constructed source (the module walks them).
    static const std::vector<AudioSource*>& all();

private:
    struct Applied {
        const AudioClip* clip = nullptr;
        float volume = -1, spatialBlend = -1, pitch = -1;
        bool loop = false, mute = false;
        Vec3 position{0, 0, 0};
        bool valid = false;
    };

    // The current backend's id for this source, made when needed; 0 only if it cannot be had.
    AudioSourceId source();
    // The id if it belongs to the current backend, else 0 (reading never makes a source).
    AudioSourceId liveSource() const;
    void release();

    AssetRef<AudioClip> clip_;
    float volume_ = 1.f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.f;
    bool mute_ = false;
    float pitch_ = 1.f;

    AudioSourceId id_ = 0;
    std::uint64_t generation_ = 0;
    Applied applied_;
};

}  // namespace bs
