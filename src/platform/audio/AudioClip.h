#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace bs {

enum class SampleFormat { Int16, Float32 };

// Decoded audio held in memory: interleaved samples, one or two channels. Clips are shared by
// reference (AssetRef<AudioClip>); backends cache their copy of the samples per clip id.
class AudioClip : public Asset {
public:
    static constexpr int kMaxChannels = 2;

    // Null when the channel count or rate is out of range or the sample count does not fit them.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int sampleRate);
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                  int channels, int sampleRate);

    // Decodes a WAV, Ogg Vorbis (or any other format libsndfile reads) file; the clip is named after the
    // file without its extension. Null, with an error logged naming the file, when it cannot be decoded.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& path);

    // Every decodable clip directly inside `directory`, sorted by name (then by file name, so a clip
    // stored twice under different extensions keeps a stable order). A missing folder gives none.
    static std::vector<std::shared_ptr<AudioClip>> loadFolder(const std::filesystem::path& directory);

    const std::string& name() const { return assetName(); }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const { return frames_; }
    float length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.f; }
    SampleFormat format() const { return format_; }

    // Exactly one of these is non-empty (unless the clip has no frames), as format() says.
    std::span<const float> floatSamples() const { return floats_; }
    std::span<const std::int16_t> int16Samples() const { return shorts_; }

    // One sample scaled to [-1, 1]; 0 outside the clip.
    float sample(std::int64_t frame, int channel) const;

    // Unique for the life of the process: backends key their buffers by it.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, int channels, int sampleRate, SampleFormat format);

    int channels_ = 1;
    int sampleRate_ = 0;
    std::int64_t frames_ = 0;
    SampleFormat format_ = SampleFormat::Float32;
    std::vector<float> floats_;
    std::vector<std::int16_t> shorts_;
    std::uint64_t id_ = 0;
};

}  // namespace bs
