#pragma once

#include <cstdint>
#include <string>

namespace bs {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WSAPlayerX64, WebGLPlayer, LinuxEditor };

const char* runtimePlatformName(RuntimePlatform p);

// How numbers are written on this device: the separators follow the device's language.
struct NumberFormat {
    char decimalSeparator = '.';
    char groupSeparator = ',';
};

// Application and device facts. Values come from the environment when the engine starts; tests and
// the command line override the identifier, language, platform kind and the two flags.
class Application {
public:
    // Reads the environment (XDG dirs, locale, /etc/machine-id, /proc/meminfo). dataDir may be empty.
    static void initialize(const std::string& dataDir, const std::string& contentDir);

    static const std::string& dataDir();             // saves, settings, logs
    static const std::string& contentDir();          // the game's content tree
    static std::string streamingAssetsPath();        // contentDir/StreamingAssets
    static std::string resourcesPath();              // contentDir/Resources

    static std::string deviceUniqueIdentifier();
    static void setDeviceUniqueIdentifier(const std::string& id);

    // English language name ("English", "Russian", ...), as the locale says.
    static const std::string& systemLanguage();
    static void setSystemLanguage(const std::string& language);
    static NumberFormat numberFormat();

    static int systemMemorySizeMb();
    static void setSystemMemorySizeMb(int mb);

    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform p);

    static bool isEditor();
    static void setIsEditor(bool v);
    static bool isDebugBuild();
    static void setIsDebugBuild(bool v);

    static bool isFocused();
    static bool isPaused();

    // A quit request with the process's exit status: a failure that ends the run (a broken
    // configuration file) asks with a non-zero one, and a later plain quit does not clear it.
    static void quit(int exitStatus = 0);
    static bool quitRequested();
    static int quitStatus();
    static void clearQuitRequest();

    // Opens an address in the system browser: only http, https and mailto, and never through a shell.
    static bool openURL(const std::string& url);

    static const std::string& productName();
    static const std::string& version();

    // Called by the engine when it delivers the notifications to components.
    static void setFocusedState(bool focused);
    static void setPausedState(bool paused);
};

// Maps a locale name ("ru_RU.UTF-8") to an English language name ("Russian").
std::string languageFromLocale(const std::string& locale);

}  // namespace bs
