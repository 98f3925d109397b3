#pragma once

#include <string>

namespace bs {

// Whether any audio output could open, judged from the machine without asking OpenAL: on a machine
// without a sound card, OpenAL Soft's ALSA backend makes the ALSA library print a screenful of errors
// before it gives up. When nothing here says an output may exist, the engine goes straight to the null
// backend. What the user configured for OpenAL (ALSOFT_DRIVERS, ALSOFT_CONF, a "drivers" line in an
// alsoft.conf) is always left to OpenAL.
class AudioOutputProbe {
public:
    // Every system path is looked up under `root` (empty on the real machine); tests point it, and the
    // user's folders, into a temporary folder.
    std::string root;
    std::string home;
    std::string runtimeDir;     // XDG_RUNTIME_DIR
    std::string configHome;     // XDG_CONFIG_HOME
    std::string alsoftDrivers;  // ALSOFT_DRIVERS
    std::string alsoftConf;     // ALSOFT_CONF
    std::string pulseServer;    // PULSE_SERVER

    static AudioOutputProbe fromEnvironment();

    // False, with the reason, when no card, sound server or audio configuration is found.
    bool outputMayOpen(std::string& why) const;

private:
    bool configuredForOpenAl() const;
    bool soundServer() const;
    bool soundCard() const;
};

}  // namespace bs
