#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace bs {

// The OpenAL Soft mixer. One AL source per audio source, pooled AL sources for one-shots, one AL buffer
// per clip (kept while the clip lives). Each backend owns its device and context and makes its context
// current before touching AL, so a loopback backend in a test can live beside another one.
class OpenAlBackend final : public AudioBackend {
public:
    // At most this many one-shots sound at once; the oldest gives way to a new one.
    static constexpr int kMaxOneShots = 64;

    // Opens an output device (the default one when the name is empty); the driver list follows
    // ALSOFT_DRIVERS and ALSOFT_CONF as OpenAL Soft reads them. Null, with the reason in `error`,
    // when no device or context can be had.
    static std::unique_ptr<OpenAlBackend> openDevice(const std::string& deviceName = {},
                                                     std::string* error = nullptr);

    // A device that mixes only when asked (render()): stereo float32 at `sampleRate`, no HRTF and no
    // output limiter, so what comes out is exactly what was mixed.
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate = 44100, std::string* error = nullptr);

    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    bool isLoopback() const;
    int sampleRate() const;
    const std::string& deviceName() const;

    // Loopback only: mixes the next out.size() / 2 frames into interleaved stereo samples.
    void render(std::span<float> out);
    std::vector<float> render(int frames);

    const char* name() const override { return "OpenAL Soft"; }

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
    float listenerVolume() const override;
    void setListenerPaused(bool paused) override;
    bool listenerPaused() const override;
    void setListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void update(float realDeltaSeconds) override;

    // AL buffers held now (one per live clip that was played).
    std::size_t bufferCount() const;
    // One-shots sounding or held by a pause now.
    int oneShotCount() const;

    struct Impl;

private:
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bs
