/*
 * Decodes sound files with libsndfile and wraps samples, from a file or from memory, in shared
 * clips. load() checks channels and rate, reads all frames as 16-bit integers or floats depending
 * on the stored encoding, and passes them to the matching fromSamples(), which takes over the
 * vector and derives the frame count. loadFolder() filters and sorts a directory, then runs load()
 * on each file and drops the failures. Each clip draws a fresh id when built, even if the same
 * file is loaded twice.
 */
#include "platform/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <system_error>

#include "platform/core/Log.h"

namespace bs {
namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr sf_count_t kChunkFrames = 4096;

std::uint64_t nextClipId() {
    // The counter is atomic, so clips built on several threads still get different ids, and it
    // starts at 1, which leaves 0 unused.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

// The samples must fill whole frames: 7 fit one channel but not two. The channel test comes first,
// so the remainder is never taken by zero. An empty vector passes and gives a clip without frames.
bool validShape(std::size_t sampleCount, int channels, int sampleRate) {
    return channels >= 1 && channels <= AudioClip::kMaxChannels && sampleRate >= kMinSampleRate &&
           sampleRate <= kMaxSampleRate && sampleCount % static_cast<std::size_t>(channels) == 0;
}

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

bool decodesAsInt16(int format) {
    // The mask drops the container type and leaves the sample encoding. The listed encodings fit
    // 16 bits without loss; others, such as 24-bit PCM or Vorbis, are read as floats.
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
            return true;
        default:
            return false;
    }
}

// libsndfile's readers share one shape; this reads every frame, whatever the header claimed.
template <class T, class ReadFn>
bool readAll(SNDFILE* file, int channels, std::vector<T>& out, ReadFn read) {
    std::vector<T> chunk(static_cast<std::size_t>(kChunkFrames * channels));
    for (;;) {
        sf_count_t got = read(file, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        // The reader counts frames, not samples: a last read of 100 stereo frames appends 200
        // values.
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * channels);
    }
    // The loop ends the same way at end of file and on a failure, so the error state has to tell
    // them apart.
    return sf_error(file) == SF_ERR_NO_ERROR;
}

bool hasAudioExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Lets .WAV match .wav; the unsigned char parameter matters because std::tolower is undefined
    // for most negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const known[] = {".wav", ".ogg", ".oga", ".flac", ".aif", ".aiff"};
    return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return ext == k; });
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, SampleFormat format)
    : channels_(channels), sampleRate_(sampleRate), format_(format), id_(nextClipId()) {
    setAssetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int sampleRate) {
    if (!validShape(interleaved.size(), channels, sampleRate)) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Float32));
    // The size is read before the vector is moved from; 8 samples in 2 channels make 4 frames.
    clip->frames_ = static_cast<std::int64_t>(interleaved.size() / channels);
    clip->floats_ = std::move(interleaved);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<std::int16_t> interleaved,
                                                  int channels, int sampleRate) {
    if (!validShape(interleaved.size(), channels, sampleRate)) return nullptr;
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), channels, sampleRate, SampleFormat::Int16));
    clip->frames_ = static_cast<std::int64_t>(interleaved.size() / channels);
    clip->shorts_ = std::move(interleaved);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& path) {
    const std::string where = "Audio clip \"" + path.string() + "\"";
    SF_INFO info{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        Log::error(where + " cannot be decoded: " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        Log::error(where + " has " + std::to_string(info.channels) +
                   " channels; only mono and stereo are played");
        return nullptr;
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        Log::error(where + " has an unsupported sample rate of " + std::to_string(info.samplerate) + " Hz");
        return nullptr;
    }

    std::string name = path.stem().string();
    std::shared_ptr<AudioClip> clip;
    bool ok = false;
    if (decodesAsInt16(info.format)) {
        std::vector<std::int16_t> samples;
        ok = readAll(file.get(), info.channels, samples, sf_readf_short);
        if (ok) clip = fromSamples(std::move(name), std::move(samples), info.channels, info.samplerate);
    } else {
        std::vector<float> samples;
        ok = readAll(file.get(), info.channels, samples, sf_readf_float);
        if (ok) clip = fromSamples(std::move(name), std::move(samples), info.channels, info.samplerate);
    }
    if (!ok) {
        Log::error(where + " is damaged: " + sf_strerror(file.get()));
        return nullptr;
    }
    return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::loadFolder(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so an entry whose type cannot be read is skipped without ending the
        // walk, which stops on ec.
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && hasAudioExtension(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        auto sa = a.stem().string(), sb = b.stem().string();
        // For shot.wav and shot.ogg the stems are equal, so the full names decide and shot.ogg
        // comes first.
        return sa != sb ? sa < sb : a.filename().string() < b.filename().string();
    });
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& f : files) {
        if (auto clip = load(f)) clips.push_back(std::move(clip));
    }
    return clips;
}

float AudioClip::sample(std::int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.f;
    // In a stereo clip, frame 3 of channel 1 sits at 3 * 2 + 1 = 7.
    const std::size_t i = static_cast<std::size_t>(frame * channels_ + channel);
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1; floats are returned
    // as stored.
    return format_ == SampleFormat::Int16 ? shorts_[i] / 32768.f : floats_[i];
}

}  // namespace bs
