/*
 * Formats log entries and hands each to stderr, the log file and the subscribers, in that order,
 * all through write(). The file handle, echo flag, subscriber list and re-entry guard sit in one
 * LogState shared by the static methods. setFile() reports its own failure through write(), which
 * works because the file handle is null by then.
 */
#include "platform/core/Log.h"

#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/core/PrivateFile.h"

namespace bs {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    bool echo = true;
    Log::MessageEvent event;
    bool inCallback = false;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& state() {
    static LogState s;
    return s;
}

// backtrace_symbols() returns one allocated block holding all the strings, so a single free()
// releases it. When it fails, or there are three frames or fewer, the trace is empty.
std::string stackTrace() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    if (names) {
        // Skip the frames of the log itself.
        for (int i = 3; i < n; ++i) {
            out += names[i];
            out += '\n';
        }
        std::free(names);
    }
    return out;
}

}  // namespace

const char* logTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::info(std::string_view m) { write(LogType::Log, m); }
void Log::warning(std::string_view m) { write(LogType::Warning, m); }
void Log::error(std::string_view m) { write(LogType::Error, m); }
void Log::exception(std::string_view m) { write(LogType::Exception, m); }

// An entry logged from inside a handler still reaches stderr and the file; only the subscribers
// miss it.
void Log::write(LogType type, std::string_view message) {
    LogState& s = state();
    // A string_view need not end in a zero byte, which %s relies on, hence the copy.
    std::string text(message);
    std::string trace;
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) trace = stackTrace();
    const char* prefix = type == LogType::Log ? "" : type == LogType::Warning ? "Warning: " : "Error: ";
    if (s.echo) {
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", prefix, text.c_str());
        std::fflush(s.file);
    }
    // A subscriber that logs from inside its handler must not recurse without end.
    if (s.inCallback) return;
    s.inCallback = true;
    // Whatever a handler throws stops here, so the guard is cleared and the caller carries on;
    // handlers later in the list miss that entry.
    try {
        s.event.raise(text, trace, type);
    } catch (...) {
    }
    s.inCallback = false;
}

Log::MessageEvent& Log::messageReceived() { return state().event; }

void Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return;
    // A link planted at the log's name is not followed, so the log cannot overwrite another file.
    const int fd = PrivateFile::openForWriting(path);
    if (fd >= 0) s.file = ::fdopen(fd, "w");
    if (!s.file) {
        // Read before close(), which may overwrite errno.
        const std::string why = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        write(LogType::Warning, "Log: cannot write the log file " + path + " (" + why + "); logging to stderr only");
    }
}

void Log::setEchoToStderr(bool echo) { state().echo = echo; }
bool Log::echoToStderr() { return state().echo; }

}  // namespace bs
