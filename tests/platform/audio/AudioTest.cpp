/*
 * Checks how the audio backend is chosen, replaced and started. The AudioStatics tests work on the
 * process-wide Audio state and put it back afterwards. The AudioStart tests launch a separate
 * probe program through runProbe() with a controlled environment, then judge its exit code, its
 * printed backend name and its warnings; one of them also reads the wave file that was mixed. The
 * last test plays on real hardware and runs only on request.
 */
#include "platform/audio/Audio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioOutputProbe.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace bs {
namespace {

using audiotest::TempDir;

class AudioStatics : public ::testing::Test {
protected:
    // Listener volume and pause are static and outlive a backend, so a test that left them changed
    // would alter the ones after it.
    void TearDown() override {
        Audio::setListenerVolume(1.f);
        Audio::setListenerPaused(false);
        Audio::shutdown();
    }
};

TEST_F(AudioStatics, ThereIsAlwaysABackend) {
    Audio::shutdown();
    EXPECT_STREQ(Audio::backend().name(), "null");
}

TEST_F(AudioStatics, ReplacingTheBackendChangesTheGenerationAndKeepsTheListener) {
    Audio::setListenerVolume(0.25f);
    Audio::setListenerPaused(true);
    const auto before = Audio::generation();
    auto fresh = std::make_unique<NullAudioBackend>();
    // Taken before the move, since ownership then passes to Audio; it is used to look at the
    // backend that Audio now holds.
    NullAudioBackend* raw = fresh.get();
    Audio::setBackend(std::move(fresh));
    EXPECT_NE(Audio::generation(), before);
    EXPECT_EQ(&Audio::backend(), raw);
    EXPECT_FLOAT_EQ(raw->listenerVolume(), 0.25f);
    EXPECT_TRUE(raw->listenerPaused());
    // A negative volume is held at 0, both in Audio and in the backend it is passed on to.
    Audio::setListenerVolume(-3.f);
    EXPECT_EQ(Audio::listenerVolume(), 0.f);
    EXPECT_EQ(raw->listenerVolume(), 0.f);
}

// Names match whatever their case, and an empty or unknown name such as "pulse" gives Auto instead
// of an error.
TEST_F(AudioStatics, ModeNames) {
    struct Case {
        const char* text;
        AudioMode mode;
    } cases[] = {{"null", AudioMode::Null},     {"NULL", AudioMode::Null}, {"openal", AudioMode::OpenAl},
                 {"OpenAL", AudioMode::OpenAl}, {"auto", AudioMode::Auto}, {"", AudioMode::Auto},
                 {"pulse", AudioMode::Auto}};
    for (const auto& c : cases) EXPECT_EQ(Audio::parseMode(c.text), c.mode) << c.text;
}

TEST_F(AudioStatics, ForcedNullWinsOverAnyDevice) {
    Audio::start(AudioMode::Null);
    EXPECT_STREQ(Audio::backend().name(), "null");
}

// An exit code of -1 means that the probe did not start or did not end by a normal exit, for
// example because a signal killed it.
struct ProbeResult {
    int exitCode = -1;
    std::string out, err;
};

// Runs the probe in a fresh process with the given environment changes (an empty value removes the
// variable): OpenAL Soft reads its drivers and configuration once per process.
ProbeResult runProbe(const TempDir& dir, std::vector<std::string> args,
                     const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const std::string key = kv.substr(0, kv.find('='));
        // These three are dropped even when the caller does not mention them, so settings in the
        // developer's shell cannot steer the result. Names given in env are dropped as well,
        // because their new values are appended below and would otherwise appear twice.
        bool replaced = key == "ALSOFT_DRIVERS" || key == "ALSOFT_CONF" || key == "BROADSIDE_AUDIO";
        for (const auto& [k, v] : env) replaced |= k == key;
        if (!replaced) vars.push_back(kv);
    }
    for (const auto& [k, v] : env)
        if (!v.empty()) vars.push_back(k + "=" + v);
    std::vector<char*> envp;
    // The pointers lead into the strings of vars, so vars must not change from here until the
    // spawn. The same holds for args and argv.
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    // The probe's path becomes argv[0] and is also what posix_spawn() starts; it does not search
    // PATH.
    args.insert(args.begin(), BROADSIDE_AUDIO_PROBE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string outPath = (dir / "probe.out").string(), errPath = (dir / "probe.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, not pipes: the parent reads nothing until the child has ended, and a
    // full pipe would block both.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ProbeResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

TEST(AudioStart, FallsBackToTheNullBackendWhenNoDeviceOpens) {
    TempDir dir;
    const auto r = runProbe(dir, {"which"}, {{"ALSOFT_DRIVERS", "no-such-driver"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("backend=null"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("using the null audio backend"), std::string::npos) << r.err;
}

// The machines this runs on have no sound card: the library noise a failing ALSA open prints must not
// reach the user, only the one warning.
TEST(AudioStart, NoOutputAtAllGivesTheNullBackendWithOneWarningAndNoLibraryNoise) {
    TempDir dir;
    AudioOutputProbe machine;
    // The check looks in the same empty directory that the child gets as its home, so it judges
    // the conditions the child will meet and not the user's own setup.
    machine.home = machine.runtimeDir = machine.configHome = dir.path().string();
    std::string why;
    if (machine.outputMayOpen(why)) GTEST_SKIP() << "this machine has a sound card, server or configuration";
    const std::string d = dir.path().string();
    const auto r = runProbe(dir, {"which"}, {{"HOME", d}, {"XDG_RUNTIME_DIR", d}, {"XDG_CONFIG_HOME", d},
                                             {"PULSE_SERVER", ""}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("backend=null"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("AL lib"), std::string::npos) << r.err;
    std::istringstream lines(r.err);
    std::string line;
    // Each line holding the message adds one, so a repeated warning fails the test just as a
    // missing one does.
    int warnings = 0;
    while (std::getline(lines, line)) warnings += line.find("using the null audio backend") != std::string::npos;
    EXPECT_EQ(warnings, 1) << r.err;
}

TEST(AudioStart, EnvironmentForcesTheNullBackend) {
    TempDir dir;
    // With the null driver OpenAL itself would open and report "OpenAL Soft", so "backend=null"
    // shows that BROADSIDE_AUDIO made the choice.
    const auto r = runProbe(dir, {"which"}, {{"BROADSIDE_AUDIO", "null"}, {"ALSOFT_DRIVERS", "null"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("backend=null"), std::string::npos) << r.out;
}

TEST(AudioStart, OpensOpenAlOnItsNullOutput) {
    TempDir dir;
    const auto r = runProbe(dir, {"play", "0.5"}, {{"ALSOFT_DRIVERS", "null"}});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("backend=OpenAL Soft"), std::string::npos) << r.out;
}

// The wave writer mixes in real time, like a sound card, and leaves what it mixed in a file.
TEST(AudioStart, WaveOutputHoldsTheMixAtTheSourceVolume) {
    TempDir dir;
    const auto wav = dir / "mix.wav";
    {
        // The enclosing block closes the stream, which flushes the configuration to disk before
        // the probe starts.
        std::ofstream conf(dir / "alsoft.conf");
        conf << "[general]\ndrivers=wave\nfrequency=22050\n[wave]\nfile=" << wav.string() << "\n";
    }
    const auto r = runProbe(dir, {"play", "0.5"}, {{"ALSOFT_CONF", (dir / "alsoft.conf").string()}});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_NE(r.out.find("backend=OpenAL Soft"), std::string::npos) << r.out;

    SF_INFO info{};
    SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // sf_readf_float() counts frames but stores one value per channel, so the buffer needs frames
    // times channels.
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, samples.data(), info.frames);
    sf_close(f);
    ASSERT_EQ(info.channels, 2);
    float peak = 0;
    // Counts samples of both channels that lie close to the expected 0.4, which leaves out the
    // ramps. At 22050 Hz the bound below works out as 5512 * 2 * 9 / 10 = 9921.
    std::size_t loud = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
        if (std::abs(s) > 0.39f) ++loud;
    }
    EXPECT_NEAR(peak, 0.4f, 1e-3f) << "0.8 at volume 0.5";
    // A quarter of a second on both channels, give or take the mixer's ramps.
    EXPECT_GT(loud, static_cast<std::size_t>(info.samplerate / 4 * 2 * 9 / 10));
}

TEST(AudioDevice, PlaysOnTheRealDevice) {
    // Unset, or set to anything but "1", skips the test, so an ordinary run makes no sound and
    // needs no hardware.
    const char* on = std::getenv("BROADSIDE_AUDIO_DEVICE_TESTS");
    if (!on || std::strcmp(on, "1") != 0)
        GTEST_SKIP() << "set BROADSIDE_AUDIO_DEVICE_TESTS=1 to use the sound card";
    std::string error;
    auto device = OpenAlBackend::openDevice({}, &error);
    ASSERT_NE(device, nullptr) << error;
    auto clip = audiotest::constantClip("tone", 0.1f, 0.2f, 22050, 2);
    const AudioSourceId id = device->createSource();
    device->setClip(id, clip);
    device->play(id);
    EXPECT_TRUE(device->isPlaying(id));
    // Polls every 5 ms for at most 1000 rounds, about 5 s, and leaves as soon as the clip ends, so
    // a stuck device fails the test instead of hanging it.
    for (int i = 0; i < 1000 && device->isPlaying(id); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device->isPlaying(id)) << "a 0.2 s clip on a real device has ended within 5 s";
}

}  // namespace
}  // namespace bs
