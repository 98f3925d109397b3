#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace QuorLogging {

// A logger that puts its prefix before every message. It never filters and never throws: a failure
// while writing is reported to the engine log as an exception.
class QuorLogger {
public:
    // Text put before every message.
    std::string logPrefix;
    // Scratch buffer, started afresh on every call.
    std::string logBuilder;

    // The shared logger with an empty prefix; its HandleLog is the one attached to the engine log.
    static QuorLogger Logger;

    // A new logger each call. A prefix that does not end with a blank gets one (so an empty prefix
    // becomes a single blank); a null prefix writes messages alone.
    static QuorLogger GetInstance(const char* logPrefix);
    static QuorLogger GetInstance(std::string_view logPrefix);

    // One line at info, warning or error level; a null message writes nothing.
    void Log(std::string_view message) noexcept;
    void Log(const char* message) noexcept;
    void LogWarning(std::string_view message) noexcept;
    void LogWarning(const char* message) noexcept;
    void LogError(std::string_view message) noexcept;
    void LogError(const char* message) noexcept;

    // Writes the exception's type and message as an exception entry; a null pointer writes nothing.
    void LogException(const std::exception& exception) noexcept;
    void LogException(std::exception_ptr exception) noexcept;

    // Receiver of the engine log stream: stores one entry in the console lists.
    void HandleLog(const std::string& logString, const std::string& stackTrace, bs::LogType type);

    // Attaches or detaches the shared logger's receiver; each is a no-op when already in that state.
    static void AttachToEngineLog();
    static void DetachFromEngineLog();
    static bool IsAttachedToEngineLog();

private:
    void write(bs::LogType type, std::string_view message) noexcept;
    static void feedConsole(const std::string& text, bs::LogType type);
};

}  // namespace QuorLogging
