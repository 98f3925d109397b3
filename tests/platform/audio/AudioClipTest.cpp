/*
 * Checks that sound files and raw samples become clips with the right shape and values, and that
 * unusable input gives null and an error in the log. The round-trip tests synthesise a sine, write
 * it in several formats, load it back and compare it sample by sample. Others build clips straight
 * from memory to probe shape rules and out-of-range reads, or fill a temporary folder to check
 * what folder loading picks up and in which order. A LogCapture must exist before the load whose
 * messages it is to collect.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "AudioTestSupport.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

using audiotest::TempDir;
using test::LogCapture;

// Looks for the fragment anywhere in a line, so tests don't depend on the full wording of a
// message.
bool saidError(const LogCapture& log, const std::string& fragment) {
    for (const auto& line : log.errors())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

struct RoundTrip {
    const char* file;
    int format;
    int channels;
    int rate;
    SampleFormat decodedAs;
    float tolerance;  // largest error allowed on any sample (lossy formats: on the RMS of the error)
    bool lossy;
};

class AudioClipRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(AudioClipRoundTrip, DecodesWhatWasWritten) {
    const RoundTrip& c = GetParam();
    TempDir dir;
    const auto written = audiotest::sine(440.f, 0.5f, 0.75f, c.rate, c.channels);
    ASSERT_TRUE(audiotest::writeSound(dir / c.file, c.format, c.channels, c.rate, written));

    auto clip = AudioClip::load(dir / c.file);
    ASSERT_NE(clip, nullptr);
    // Only the last extension is dropped: "menu.theme.ogg" must be named "menu.theme".
    EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->format(), c.decodedAs);
    // Samples are interleaved, so a stereo clip has half as many frames as values.
    const std::int64_t frames = static_cast<std::int64_t>(written.size()) / c.channels;
    EXPECT_EQ(clip->frames(), frames);
    // 0.75 s need not be a whole number of frames: at 22050 Hz it is 16537.5, hence the allowance
    // of one frame.
    EXPECT_NEAR(clip->length(), 0.75f, 1.f / c.rate);

    double worst = 0, errorEnergy = 0;
    std::size_t n = 0;
    // Lossy coders smear the first and last block; compare the body of the clip.
    const std::int64_t margin = c.lossy ? 2048 : 0;
    // At 22050 Hz the clip has about 16,500 frames, so cutting 2048 from each end still leaves
    // about 12,400 to compare.
    for (std::int64_t f = margin; f < frames - margin; ++f) {
        for (int ch = 0; ch < c.channels; ++ch) {
            // In the interleaved data, frame 2 of channel 1 in a stereo clip is value 2 * 2 + 1 =
            // 5.
            const double e = clip->sample(f, ch) - written[static_cast<std::size_t>(f * c.channels + ch)];
            worst = std::max(worst, std::abs(e));
            errorEnergy += e * e;
            ++n;
        }
    }
    // A lossy coder may miss a single sample by a good deal and still sound right, so it is judged
    // by its average error; the other formats must hold on every sample.
    if (c.lossy) {
        EXPECT_LT(std::sqrt(errorEnergy / n), c.tolerance);
    } else {
        EXPECT_LE(worst, c.tolerance);
    }
}

// The lossless tolerances follow the stored precision: one step of 1/32767 for 16-bit files, 1/127
// for 8-bit ones, and an exact match for float files.
INSTANTIATE_TEST_SUITE_P(Formats, AudioClipRoundTrip,
                         ::testing::Values(RoundTrip{"click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                                     SampleFormat::Int16, 1.f / 32767.f, false},
                                           RoundTrip{"stereo16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2,
                                                     44100, SampleFormat::Int16, 1.f / 32767.f, false},
                                           RoundTrip{"bytes.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000,
                                                     SampleFormat::Int16, 1.f / 127.f, false},
                                           RoundTrip{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000,
                                                     SampleFormat::Float32, 0.f, false},
                                           RoundTrip{"menu.theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1,
                                                     22050, SampleFormat::Float32, 0.02f, true},
                                           RoundTrip{"battle.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100,
                                                     SampleFormat::Float32, 0.02f, true}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "menu.theme" becomes "menu_theme". The stems must stay
                             // distinct, since two equal names would clash.
                             std::string n = std::filesystem::path(info.param.file).stem().string();
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(AudioClip, RefusesWhatItCannotPlayAndSaysWhich) {
    TempDir dir;
    {
        std::ofstream text(dir / "notes.wav");
        text << "this is not a sound\n";
    }
    // 300 values make 100 whole frames of three channels, so the file is well formed and only its
    // channel count can be the reason for refusing it.
    ASSERT_TRUE(audiotest::writeSound(dir / "surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 22050,
                                      std::vector<float>(300, 0.1f)));

    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"missing.wav", "missing.wav"}, {"notes.wav", "notes.wav"}, {"surround.wav", "3 channels"}};
    for (const auto& c : cases) {
        // A fresh capture for each case keeps an earlier message from satisfying a later check.
        LogCapture log;
        EXPECT_EQ(AudioClip::load(dir / c.file), nullptr) << c.file;
        EXPECT_TRUE(saidError(log, c.says)) << c.file;
    }
}

TEST(AudioClip, FromSamplesChecksTheShape) {
    struct Case {
        std::size_t samples;
        int channels;
        int rate;
        // No samples at all is a valid, empty clip. 101 values don't divide into stereo frames,
        // while 99 do divide by three and are still refused, because three channels are not
        // accepted.
        bool ok;
    } cases[] = {{100, 1, 22050, true}, {100, 2, 22050, true},  {0, 1, 22050, true}, {101, 2, 22050, false},
                 {99, 3, 22050, false}, {100, 0, 22050, false}, {100, 1, 0, false},  {100, 1, -44100, false}};
    for (const auto& c : cases) {
        auto clip = AudioClip::fromSamples("x", std::vector<float>(c.samples, 0.25f), c.channels, c.rate);
        EXPECT_EQ(clip != nullptr, c.ok)
            << c.samples << " samples, " << c.channels << " ch, " << c.rate << " Hz";
        if (clip) {
            EXPECT_EQ(clip->frames(), static_cast<std::int64_t>(c.samples) / c.channels);
            EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->frames()) / c.rate);
        }
    }
}

TEST(AudioClip, SamplesReadAsUnitRangeAndSilenceOutside) {
    // Two stereo frames. Values are scaled by 1/32768, so -32768 reads as exactly -1 and 16384 as
    // 0.5, while 32767 falls just short of 1.
    auto clip = AudioClip::fromSamples("s", std::vector<std::int16_t>{-32768, 16384, 32767, 0}, 2, 8000);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->sample(0, 0), -1.f);
    EXPECT_FLOAT_EQ(clip->sample(0, 1), 0.5f);
    EXPECT_NEAR(clip->sample(1, 0), 1.f, 1e-4f);
    // Valid frames are 0 and 1 and valid channels 0 and 1; reads past either end or on a third
    // channel give silence.
    EXPECT_EQ(clip->sample(2, 0), 0.f);
    EXPECT_EQ(clip->sample(-1, 0), 0.f);
    EXPECT_EQ(clip->sample(0, 2), 0.f);
    auto other = AudioClip::fromSamples("s", std::vector<std::int16_t>{0, 0}, 2, 8000);
    // Identity does not come from the name: both clips are called "s" and still need different
    // ids.
    EXPECT_NE(clip->id(), other->id());
}

TEST(AudioClipFolder, LoadsEveryClipSortedByNameAndSkipsTheRest) {
    TempDir dir;
    const auto tone = audiotest::sine(220.f, 0.3f, 0.1f, 22050);
    ASSERT_TRUE(audiotest::writeSound(dir / "shoot2.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, tone));
    ASSERT_TRUE(audiotest::writeSound(dir / "coin.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, tone));
    // The upper-case extension must be recognised as well.
    ASSERT_TRUE(audiotest::writeSound(dir / "shoot1.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, tone));
    ASSERT_TRUE(audiotest::writeSound(dir / "click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, tone));
    ASSERT_TRUE(
        audiotest::writeSound(dir / "coin-big.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, tone));
    ASSERT_TRUE(audiotest::writeSound(dir / "click.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, tone));
    // This valid sound must stay out of the result, since subfolders are not searched.
    std::filesystem::create_directory(dir / "Deeper");
    ASSERT_TRUE(
        audiotest::writeSound(dir / "Deeper" / "aaa.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, tone));
    {
        std::ofstream(dir / "readme.txt") << "not audio";
        std::ofstream(dir / "broken.wav") << "RIFF but not really";
    }

    LogCapture log;
    auto clips = AudioClip::loadFolder(dir.path());
    std::vector<std::string> names;
    for (const auto& c : clips) names.push_back(c->name());
    // "coin" precedes "coin-big" because clip names are compared first. Sorting by file name alone
    // would reverse them, as '-' comes before '.' in ASCII.
    EXPECT_EQ(names, (std::vector<std::string>{"click", "click", "coin", "coin-big", "shoot1", "shoot2"}));
    // The same name twice keeps a stable order: by file name.
    ASSERT_EQ(clips.size(), 6u);
    // "click.ogg" sorts before "click.wav", and the sample format tells them apart: the Ogg file
    // decodes to floats, the WAV file to 16-bit integers.
    EXPECT_EQ(clips[0]->format(), SampleFormat::Float32);
    EXPECT_EQ(clips[1]->format(), SampleFormat::Int16);
    // A file with a sound extension that can't be decoded is reported, while a file of another
    // kind is passed over silently; neither stops the rest from loading.
    EXPECT_TRUE(saidError(log, "broken.wav"));
    EXPECT_FALSE(log.contains("readme.txt"));
}

TEST(AudioClipFolder, MissingFolderGivesNoClips) {
    TempDir dir;
    LogCapture log;
    EXPECT_TRUE(AudioClip::loadFolder(dir / "Music" / "Menu").empty());
    // An absent folder counts as an ordinary situation, so not even a message below error level is
    // expected.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace bs
