/*
 * Gives the audio tests a self-deleting directory, a sound file writer and generated signals whose
 * levels are known in advance.
 */
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bs::audiotest {

// Owns one uniquely named directory for its lifetime; copying is disabled because two owners would
// both delete it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bs-audio-XXXXXX").string();
        // mkdtemp() replaces the X characters in place, so it needs a writable buffer. On failure
        // path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, as a destructor should.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes interleaved samples with libsndfile; false when the format cannot be written.
inline bool writeSound(const std::filesystem::path& path, int format, int channels, int rate,
                       const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // The length should be a multiple of channels; samples of an incomplete last frame are not
    // written.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool ok = sf_writef_float(f, interleaved.data(), frames) == frames;
    sf_close(f);
    return ok;
}

inline std::vector<float> sine(float frequency, float amplitude, float seconds, int rate, int channels = 1) {
    const int frames = static_cast<int>(std::lround(seconds * rate));
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(2.f * 3.14159265f * frequency * static_cast<float>(i) / rate);
        // Channels after the first get the inverted signal, so a swapped or averaged channel shows
        // up.
        for (int c = 0; c < channels; ++c) out.push_back(c == 0 ? v : -v);
    }
    return out;
}

inline std::shared_ptr<AudioClip> constantClip(std::string name, float amplitude, float seconds, int rate,
                                               int channels = 1) {
    // Rounded to whole frames: 0.3 s at 1000 Hz gives 300 frames, stored as 300 samples per
    // channel.
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    return AudioClip::fromSamples(std::move(name), std::vector<float>(frames * channels, amplitude), channels,
                                  rate);
}

}  // namespace bs::audiotest
