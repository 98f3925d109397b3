#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace bs {

// One thing a source was asked to do, as the null backend saw it.
struct AudioRecord {
    enum class Kind { Play, OneShot, Stop, Pause, Unpause };
    Kind kind = Kind::Play;
    AudioSourceId source = 0;
    std::string clip;  // the clip played (for a stop or pause: the source's clip, maybe empty)
    float volume = 0;  // the source volume, times the one-shot's scale for a one-shot
    bool muted = false;
    bool loop = false;
    float time = 0;  // playback position when it happened
    float spatialBlend = 0;
    Vec3 position{0, 0, 0};
};

// A backend that makes no sound. It keeps time as a mixer would (clips end, loops wrap, pauses hold,
// all driven by update()) and records every play, one-shot, stop, pause and unpause for tests.
class NullAudioBackend final : public AudioBackend {
public:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
        float remaining = 0;
        bool paused = false;
    };
    struct Source {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        bool mute = false;
        bool loop = false;
        float pitch = 1;
        float spatialBlend = 0;
        Vec3 position{0, 0, 0};
        bool started = false;
        bool paused = false;
        float time = 0;
        std::vector<OneShot> oneShots;
    };

    const char* name() const override { return "null"; }

    AudioSourceId createSource() override;
    void destroySource(AudioSourceId id) override;
    void setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) override;
    void play(AudioSourceId id) override;
    void stop(AudioSourceId id) override;
    void pause(AudioSourceId id) override;
    void unpause(AudioSourceId id) override;
    void playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
    void setVolume(AudioSourceId id, float volume) override;
    void setMute(AudioSourceId id, bool mute) override;
    void setLoop(AudioSourceId id, bool loop) override;
    void setPitch(AudioSourceId id, float pitch) override;
    void setSpatialBlend(AudioSourceId id, float blend) override;
    void setPosition(AudioSourceId id, const Vec3& position) override;
    float time(AudioSourceId id) const override;
    void setTime(AudioSourceId id, float seconds) override;
    bool isPlaying(AudioSourceId id) const override;
    bool isPaused(AudioSourceId id) const override;
    void setListenerVolume(float volume) override;
    float listenerVolume() const override { return listenerVolume_; }
    void setListenerPaused(bool paused) override;
    bool listenerPaused() const override { return listenerPaused_; }
    void setListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void update(float realDeltaSeconds) override;

    const std::vector<AudioRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    // Null for an unknown id.
    const Source* source(AudioSourceId id) const;
    std::size_t sourceCount() const { return sources_.size(); }
    const Vec3& listenerPosition() const { return listenerPosition_; }

private:
    Source* find(AudioSourceId id);
    void record(AudioRecord::Kind kind, AudioSourceId id, const Source& s, const std::string& clip,
                float volume);

    std::map<AudioSourceId, Source> sources_;
    AudioSourceId nextId_ = 1;
    std::vector<AudioRecord> records_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    Vec3 listenerPosition_{0, 0, 0};
};

}  // namespace bs
