/*
 * Checks how the probe decides, from files and settings alone, whether any sound output could
 * open. Each case starts from an empty temporary root and a fresh probe, adds at most one sign of
 * a sound system, and compares the verdict. No sound device is needed, since the device nodes and
 * the server socket are ordinary files.
 */
#include "platform/audio/AudioOutputProbe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AudioTestSupport.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first, because an ofstream doesn't create them and would fail
// without a word.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(AudioOutputProbe, SaysWhetherAnyOutputCouldOpen) {
    struct Case {
        const char* name;
        // Gets both the root and the probe, because some signs are files and others are settings
        // held in the probe's fields.
        std::function<void(const fs::path& root, AudioOutputProbe& p)> setUp;
        bool mayOpen;
    };
    // ALSA ends the name of a playback node in "p" and that of a capture node in "c", so pcmC0D0p
    // counts and pcmC0D0c does not. In alsoft.conf only an active `drivers` line under [general]
    // counts, not a commented one or one in another section.
    const Case cases[] = {
        {"a bare machine", [](const fs::path&, AudioOutputProbe&) {}, false},
        {"a card listed by ALSA",
         [](const fs::path& r, AudioOutputProbe&) {
             write(r / "proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n");
         },
         true},
        {"ALSA with no cards", [](const fs::path& r, AudioOutputProbe&) {
             write(r / "proc/asound/cards", "--- no soundcards ---\n");
         }, false},
        {"a playback device node", [](const fs::path& r, AudioOutputProbe&) { write(r / "dev/snd/pcmC0D0p", ""); },
         true},
        {"only a capture device node", [](const fs::path& r, AudioOutputProbe&) { write(r / "dev/snd/pcmC0D0c", ""); },
         false},
        {"a sound server socket",
         [](const fs::path& r, AudioOutputProbe& p) {
             p.runtimeDir = (r / "run-user").string();
             write(r / "run-user/pulse/native", "");
         },
         true},
        {"a sound server address", [](const fs::path&, AudioOutputProbe& p) { p.pulseServer = "tcp:10.0.0.1"; }, true},
        {"an ALSA configuration of the user's",
         [](const fs::path& r, AudioOutputProbe& p) {
             p.home = (r / "home").string();
             write(r / "home/.asoundrc", "pcm.!default null\n");
         },
         true},
        {"drivers chosen for OpenAL", [](const fs::path&, AudioOutputProbe& p) { p.alsoftDrivers = "null"; }, true},
        {"a configuration file for OpenAL", [](const fs::path&, AudioOutputProbe& p) { p.alsoftConf = "/x"; }, true},
        {"drivers named in the system's alsoft.conf",
         [](const fs::path& r, AudioOutputProbe&) {
             write(r / "etc/openal/alsoft.conf", "[general]\n# drivers = alsa\ndrivers = wave\n[wave]\nfile=/x\n");
         },
         true},
        {"an alsoft.conf that names no drivers",
         [](const fs::path& r, AudioOutputProbe&) {
             write(r / "etc/openal/alsoft.conf", "[general]\n#drivers = pulse\n[decoder]\nhq-mode = false\n"
                                                 "[wave]\ndrivers = not general\n");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audiotest::TempDir dir;
        AudioOutputProbe p;
        // Sends the file look-ups to the temporary folder; with the real root the verdict would
        // depend on the machine running the test.
        p.root = dir.path().string();
        c.setUp(dir.path(), p);
        std::string why;
        EXPECT_EQ(p.outputMayOpen(why), c.mayOpen);
        // A reason is given exactly when the answer is no, so `why` must stay empty for a yes.
        EXPECT_EQ(why.empty(), c.mayOpen);
    }
}

}  // namespace
}  // namespace bs
