/*
 * Judges from files and environment variables alone whether an audio device might open, without
 * calling an audio library. fromEnvironment() copies the variables into fields, and the checks
 * work from those fields and from system paths under root. outputMayOpen() looks for OpenAL
 * settings, then a sound server, then a card, stopping at the first hit; the reason is filled in
 * only when all three fail. A positive answer means that opening is worth trying, not that it will
 * succeed.
 */
#include "platform/audio/AudioOutputProbe.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bs {
namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a path that cannot be examined as missing instead of
    // throwing.
    return !path.empty() && fs::exists(path, ec);
}

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// An alsoft.conf (INI) whose [general] part names drivers.
bool namesDrivers(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // Lines ahead of the first section header count as part of [general].
    bool general = true;
    while (std::getline(in, line)) {
        // Comments go first: "drivers = pulse # note" becomes "drivers = pulse". Without a '#',
        // find() gives npos and substr() keeps the whole line.
        const std::string t = trim(line.substr(0, line.find('#')));
        if (t.empty()) continue;
        if (t.front() == '[') {
            general = t == "[general]";
            continue;
        }
        const std::size_t eq = t.find('=');
        if (general && eq != std::string::npos && trim(t.substr(0, eq)) == "drivers" &&
            !trim(t.substr(eq + 1)).empty())
            return true;
    }
    return false;
}

}  // namespace

AudioOutputProbe AudioOutputProbe::fromEnvironment() {
    AudioOutputProbe p;
    p.home = env("HOME");
    p.runtimeDir = env("XDG_RUNTIME_DIR");
    p.configHome = env("XDG_CONFIG_HOME");
    p.alsoftDrivers = env("ALSOFT_DRIVERS");
    p.alsoftConf = env("ALSOFT_CONF");
    p.pulseServer = env("PULSE_SERVER");
    return p;
}

bool AudioOutputProbe::configuredForOpenAl() const {
    if (!alsoftDrivers.empty() || !alsoftConf.empty()) return true;
    // Falls back to .config under home; with neither set it stays empty, and the loop's exists()
    // test rejects the empty path.
    const std::string config = !configHome.empty() ? configHome : home.empty() ? std::string() : home + "/.config";
    for (const std::string& f : {root + "/etc/openal/alsoft.conf", root + "/etc/xdg/alsoft.conf",
                                 config.empty() ? std::string() : config + "/alsoft.conf",
                                 home.empty() ? std::string() : home + "/.alsoftrc"})
        if (exists(f) && namesDrivers(f)) return true;
    return false;
}

bool AudioOutputProbe::soundServer() const {
    if (!pulseServer.empty()) return true;
    if (!runtimeDir.empty() && exists(runtimeDir + "/pulse/native")) return true;
    // Finds the user's socket even when the runtime variable is unset; for user id 1000 the path
    // is /run/user/1000/pulse/native under root.
    return exists(root + "/run/user/" + std::to_string(::geteuid()) + "/pulse/native") ||
           exists(root + "/run/pulse/native");
}

bool AudioOutputProbe::soundCard() const {
    // A configuration of ALSA's own may name an output that is not a card (a network sink, a plug-in).
    if (exists(root + "/etc/asound.conf") || (!home.empty() && exists(home + "/.asoundrc"))) return true;
    std::ifstream cards(root + "/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line)) {
        const std::string t = trim(line);
        // A card's entry starts with its index, while the text ALSA shows for no cards starts with
        // dashes.
        if (!t.empty() && std::isdigit(static_cast<unsigned char>(t.front()))) return true;
    }
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty range instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(root + "/dev/snd", ec)) {
        const std::string n = e.path().filename().string();
        // ALSA names playback devices like pcmC0D0p and capture devices like pcmC0D0c, so the last
        // letter picks out the outputs.
        if (n.rfind("pcmC", 0) == 0 && !n.empty() && n.back() == 'p') return true;
    }
    return exists(root + "/dev/dsp");
}

bool AudioOutputProbe::outputMayOpen(std::string& why) const {
    if (configuredForOpenAl() || soundServer() || soundCard()) return true;
    why = "no sound card, sound server or audio configuration found";
    return false;
}

}  // namespace bs
