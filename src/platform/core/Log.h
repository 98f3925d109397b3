#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace bs {

// Kinds in the order the log stream reports them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* logTypeName(LogType type);

// The engine log: every entry goes to stderr (unless muted), to the log file when one is set,
// and to every subscriber of messageReceived() with its stack trace and kind.
class Log {
public:
    using MessageEvent = Event<const std::string&, const std::string&, LogType>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void exception(std::string_view message);
    static void write(LogType type, std::string_view message);

    static MessageEvent& messageReceived();

    // Opens (truncating) the log file; an empty path closes it.
    static void setFile(const std::string& path);
    static void setEchoToStderr(bool echo);
    static bool echoToStderr();
};

}  // namespace bs
