/*
 * Keeps the facts about the device and the run in one AppState, which the static accessors read
 * and the setters overwrite. initialize has to come first: until then the paths and the device
 * identifier are empty. It settles the data folder before the identifier, because the identifier
 * may be kept in that folder. Quitting is only recorded here, for the caller to poll through
 * quitRequested. openURL stands apart from this state and starts a separate process.
 */
#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/PrivateFile.h"

// POSIX leaves this declaration to the program; openURL passes it on so that the child gets this
// process's environment.
extern char** environ;

namespace bs {
namespace {

// initialize does not touch platform, editor and debugBuild, so overrides of these survive it,
// while an identifier, language or memory size set earlier is replaced.
struct AppState {
    std::string dataDir;
    std::string contentDir;
    std::string deviceId;
    std::string language = "English";
    int memoryMb = 4096;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool editor = false;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    bool focused = true;
    bool paused = false;
    bool quit = false;
    int quitStatus = 0;
};

// Built on first use, so it is ready even when called during static initialization.
AppState& st() {
    static AppState s;
    return s;
}

// The code is matched against the lower-case start of a locale name; the name is what AppState
// stores and what numberFormat looks up. "nb" and "no" share a name, so a lookup by name finds the
// first of them, and their separators must agree.
struct LangEntry {
    const char* code;
    const char* name;
    char decimal;
};

// Languages whose number format writes a comma as the decimal separator are marked ','.
constexpr LangEntry kLanguages[] = {
    {"en", "English", '.'},   {"ru", "Russian", ','},    {"de", "German", ','},     {"fr", "French", ','},
    {"es", "Spanish", ','},   {"it", "Italian", ','},    {"pt", "Portuguese", ','}, {"tr", "Turkish", ','},
    {"uk", "Ukrainian", ','}, {"pl", "Polish", ','},     {"nl", "Dutch", ','},      {"sv", "Swedish", ','},
    {"fi", "Finnish", ','},   {"da", "Danish", ','},     {"nb", "Norwegian", ','},  {"no", "Norwegian", ','},
    {"cs", "Czech", ','},     {"sk", "Slovak", ','},     {"hu", "Hungarian", ','},  {"ro", "Romanian", ','},
    {"bg", "Bulgarian", ','}, {"el", "Greek", ','},      {"be", "Belarusian", ','}, {"id", "Indonesian", ','},
    {"vi", "Vietnamese", ','}, {"ja", "Japanese", '.'},  {"zh", "Chinese", '.'},    {"ko", "Korean", '.'},
    {"ar", "Arabic", '.'},    {"he", "Hebrew", '.'},     {"th", "Thai", '.'},       {"hi", "Hindi", '.'},
};

// Null for a name outside the table, such as "Unknown" or a language set by hand.
const LangEntry* findByName(const std::string& name) {
    for (const auto& e : kLanguages)
        if (name == e.name) return &e;
    return nullptr;
}

// The order of the arguments is their precedence. A variable set to an empty string counts as
// unset, and null fills a slot that is not needed.
std::string envOr(const char* a, const char* b, const char* c) {
    for (const char* n : {a, b, c}) {
        if (!n) continue;
        const char* v = std::getenv(n);
        if (v && *v) return v;
    }
    return {};
}

// An unreadable file and an empty first line both give an empty string.
std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

// Without a home, the data dir is a folder of this user's own in the system's temporary folder. Others
// can write there, so a folder or link planted under the expected name is never used: a fresh private
// folder takes its place for this run.
std::string privateTemporaryDataDir() {
    std::string tmp = envOr("TMPDIR", nullptr, nullptr);
    // A relative TMPDIR would make the folder depend on the working directory, so it is replaced.
    if (tmp.empty() || tmp[0] != '/') tmp = "/tmp";
    // The effective user id keeps users apart: user 1000 gets "/tmp/broadside-1000".
    const std::string dir = tmp + "/broadside-" + std::to_string(::geteuid());
    std::string problem;
    if (PrivateFile::ensurePrivateFolder(dir, problem)) return dir;
    std::string pattern = dir + "-XXXXXX";
    // mkdtemp replaces the six X in place and creates the folder for this user only, so afterwards
    // pattern holds the real path.
    if (::mkdtemp(pattern.data()) != nullptr) {
        Log::warning("Application: the data dir " + dir + " cannot be used: " + problem + "; using " + pattern +
                     " for this run");
        return pattern;
    }
    Log::error("Application: the data dir " + dir + " cannot be used: " + problem +
               ", and no private folder could be made in " + tmp);
    return dir;
}

// XDG_DATA_HOME wins over HOME. With only HOME=/home/u the result is
// "/home/u/.local/share/broadside".
std::string defaultDataDir() {
    std::string base = envOr("XDG_DATA_HOME", nullptr, nullptr);
    if (base.empty()) {
        const std::string home = envOr("HOME", nullptr, nullptr);
        if (home.empty()) return privateTemporaryDataDir();
        base = home + "/.local/share";
    }
    return base + "/broadside";
}

// Tries the machine's identifier, then the one saved by an earlier run, then makes a new one. The
// data folder should exist by now, or the new one cannot be saved.
std::string loadOrMakeDeviceId(const std::string& dataDir) {
    std::string id = readFirstLine("/etc/machine-id");
    // A shorter line is treated like a missing file.
    if (id.size() >= 16) return id;
    const std::string path = dataDir + "/device-id";
    id = PrivateFile::readFirstLine(path).value_or(std::string());
    if (!id.empty()) return id;
    std::random_device rd;
    std::ostringstream os;
    os << std::hex;
    // The values are written without leading zeros, so the length varies, up to 32 hex digits.
    for (int i = 0; i < 4; ++i) os << rd();
    id = os.str();
    // A failed write is not fatal: the identifier still serves this run, but a later run may get a
    // different one.
    if (!PrivateFile::writeText(path, id + "\n"))
        Log::warning("Application: cannot keep the device identifier in " + path + " (" + std::strerror(errno) + ")");
    return id;
}

int readMemoryMb() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    // Each pass reads a key and its number, then drops the rest of the line with the unit.
    // "MemTotal: 16384000 kB" gives 16000. A missing file or key ends in the fallback of 4096.
    while (in >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        std::string rest;
        std::getline(in, rest);
    }
    return 4096;
}

}  // namespace

const char* runtimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::WSAPlayerX64: return "WSAPlayerX64";
        case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    }
    // Reached only by a value outside the enumeration.
    return "LinuxPlayer";
}

std::string languageFromLocale(const std::string& locale) {
    // An unset locale and the C locale, also as "C.UTF-8", name no language and count as English.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
    std::string code;
    for (char c : locale) {
        // Only the language part counts: "pt_BR.UTF-8" is cut to "pt" and gives "Portuguese".
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& e : kLanguages)
        if (code == e.code) return e.name;
    return "Unknown";
}

void Application::initialize(const std::string& dataDir, const std::string& contentDir) {
    AppState& s = st();
    s.dataDir = dataDir.empty() ? defaultDataDir() : dataDir;
    s.contentDir = contentDir;
    std::error_code ec;
    std::filesystem::create_directories(s.dataDir, ec);
    // Startup goes on without the folder; the identifier is then simply not kept.
    if (ec) Log::error("Application: cannot create the data dir " + s.dataDir + ": " + ec.message());
    s.deviceId = loadOrMakeDeviceId(s.dataDir);
    // This is the POSIX order of precedence: LC_ALL overrides the category, and LANG is the
    // fallback.
    std::string lang = envOr("LC_ALL", "LC_MESSAGES", "LANG");
    s.language = languageFromLocale(lang);
    s.memoryMb = readMemoryMb();
    s.quit = false;
    s.quitStatus = 0;
    s.focused = true;
    s.paused = false;
}

const std::string& Application::dataDir() { return st().dataDir; }
const std::string& Application::contentDir() { return st().contentDir; }
std::string Application::streamingAssetsPath() { return st().contentDir + "/StreamingAssets"; }
std::string Application::resourcesPath() { return st().contentDir + "/Resources"; }

std::string Application::deviceUniqueIdentifier() { return st().deviceId; }
void Application::setDeviceUniqueIdentifier(const std::string& id) { st().deviceId = id; }

const std::string& Application::systemLanguage() { return st().language; }
void Application::setSystemLanguage(const std::string& language) { st().language = language; }
NumberFormat Application::numberFormat() {
    const LangEntry* e = findByName(st().language);
    NumberFormat f;
    f.decimalSeparator = e ? e->decimal : '.';
    // The two separators never coincide: German writes 1 234,5 and English 1,234.5. A language
    // outside the table is written like English.
    f.groupSeparator = f.decimalSeparator == ',' ? ' ' : ',';
    return f;
}

int Application::systemMemorySizeMb() { return st().memoryMb; }
void Application::setSystemMemorySizeMb(int mb) { st().memoryMb = mb; }

RuntimePlatform Application::platform() { return st().platform; }
void Application::setPlatform(RuntimePlatform p) { st().platform = p; }

bool Application::isEditor() { return st().editor; }
void Application::setIsEditor(bool v) { st().editor = v; }
bool Application::isDebugBuild() { return st().debugBuild; }
void Application::setIsDebugBuild(bool v) { st().debugBuild = v; }

bool Application::isFocused() { return st().focused; }
bool Application::isPaused() { return st().paused; }
void Application::setFocusedState(bool f) { st().focused = f; }
void Application::setPausedState(bool p) { st().paused = p; }

void Application::quit(int exitStatus) {
    AppState& s = st();
    s.quit = true;
    // The first non-zero status stays: after quit(2), neither quit() nor quit(3) changes it.
    if (s.quitStatus == 0) s.quitStatus = exitStatus;
}
bool Application::quitRequested() { return st().quit; }
int Application::quitStatus() { return st().quitStatus; }
void Application::clearQuitRequest() {
    st().quit = false;
    // Without this reset an old failure status would stick to the next quit request.
    st().quitStatus = 0;
}

bool Application::openURL(const std::string& url) {
    const bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        Log::warning("Application.openURL: refused an address that is not http, https or mailto");
        return false;
    }
    // Being set is enough, even to an empty value: the address is logged and reported as opened
    // without starting anything.
    if (std::getenv("BROADSIDE_NO_BROWSER")) {
        Log::info("Application.openURL: " + url);
        return true;
    }
    pid_t pid = 0;
    // argv needs writable strings, hence the copy. The address stays one argument whatever
    // characters it holds.
    std::string u = url;
    char arg0[] = "xdg-open";
    char* argv[] = {arg0, u.data(), nullptr};
    // Success means that the process was started, not that a browser showed the page.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::warning("Application.openURL: xdg-open is not available");
        return false;
    }
    // xdg-open may wait for the browser; a thread of its own collects its exit so no zombie is left.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated until the child is collected or
        // another error occurs.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

const std::string& Application::productName() {
    static const std::string name = "Broadside";
    return name;
}
const std::string& Application::version() {
    static const std::string v = "0.1.0";
    return v;
}

}  // namespace bs
