#include "platform/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <fstream>
#include <iostream>

namespace bs {
namespace {

struct LogState {
    std::ofstream file;
    bool echo = true;
    Log::MessageEvent event;
    bool inCallback = false;
};

LogState& state() {
    static LogState s;
    return s;
}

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

void Log::write(LogType type, std::string_view message) {
    LogState& s = state();
    std::string text(message);
    std::string trace;
    if (type == LogType::Error || type == LogType::Exception || type == LogType::Assert) trace = stackTrace();
    const char* prefix = type == LogType::Log ? "" : type == LogType::Warning ? "Warning: " : "Error: ";
    if (s.echo) {
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    if (s.file.is_open()) {
        s.file << prefix << text << '\n';
        s.file.flush();
    }
    // A subscriber that logs from inside its handler must not recurse without end.
    if (s.inCallback) return;
    s.inCallback = true;
    try {
        s.event.raise(text, trace, type);
    } catch (...) {
    }
    s.inCallback = false;
}

Log::MessageEvent& Log::messageReceived() { return state().event; }

void Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::out | std::ios::trunc);
}

void Log::setEchoToStderr(bool echo) { state().echo = echo; }
bool Log::echoToStderr() { return state().echo; }

}  // namespace bs
