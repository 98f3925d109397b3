/*
 * Builds prefixed log lines and sends them to the engine log, and connects that log to the
 * console's stored lists. Each message goes through write, which assembles the line, hands it to
 * the engine and then offers it to feedConsole. The attached flag is shared by all loggers: while
 * it is set, the engine's message event delivers lines to the shared Logger, and otherwise
 * feedConsole may store them directly. Failures end in reportFailure, so no exception leaves the
 * logging calls.
 */
#include "sdk/support/QuorLogger.h"

#include <typeinfo>

#include "platform/core/Application.h"
#include "platform/core/TypeRegistry.h"
#include "sdk/support/QuorLogTimestamp.h"
#include "sdk/support/QuorLoggerConsole.h"

namespace QuorLogging {
namespace {

// Together with the address of Logger this identifies the subscription; subscribing and
// unsubscribing must pass the same pair.
constexpr int kReceiverTag = 0;
bool attached = false;

// Last resort of the noexcept methods: a failure while reporting is dropped, because letting it
// escape would terminate the program.
void reportFailure(const char* what) noexcept {
    try {
        bs::Log::exception(what);
    } catch (...) {
    }
}

std::string exceptionText(const std::exception& e) {
    // typeid on a reference to a polymorphic type gives the dynamic type, so a std::runtime_error
    // is named as such and not as std::exception.
    return bs::TypeRegistry::demangledName(typeid(e).name()) + ": " + e.what();
}

}  // namespace

QuorLogger QuorLogger::Logger;

QuorLogger QuorLogger::GetInstance(const char* logPrefix) {
    // A default logger has an empty prefix, which avoids the blank that the string_view overload
    // would add.
    return logPrefix == nullptr ? QuorLogger() : GetInstance(std::string_view(logPrefix));
}

QuorLogger QuorLogger::GetInstance(std::string_view logPrefix) {
    QuorLogger logger;
    logger.logPrefix = std::string(logPrefix);
    // The empty test guards back(), which is undefined on an empty string. "Net" becomes "Net ",
    // while "Net " stays as it is.
    if (logger.logPrefix.empty() || logger.logPrefix.back() != ' ') logger.logPrefix += ' ';
    return logger;
}

void QuorLogger::Log(std::string_view message) noexcept {
    write(bs::LogType::Log, message);
}
void QuorLogger::Log(const char* message) noexcept {
    if (message) write(bs::LogType::Log, message);
}
void QuorLogger::LogWarning(std::string_view message) noexcept {
    write(bs::LogType::Warning, message);
}
void QuorLogger::LogWarning(const char* message) noexcept {
    if (message) write(bs::LogType::Warning, message);
}
void QuorLogger::LogError(std::string_view message) noexcept {
    write(bs::LogType::Error, message);
}
void QuorLogger::LogError(const char* message) noexcept {
    if (message) write(bs::LogType::Error, message);
}

void QuorLogger::write(bs::LogType type, std::string_view message) noexcept {
    try {
        logBuilder = std::string();
        if (bs::Application::isEditor()) {
            const QuorLoggerConsole* console = QuorLoggerConsole::Instance.get();
            // The stamp is added only in the editor and with a console that asks for it. StoreLog
            // later splits it off again, so the bracket, stamp, bracket and blank layout must
            // match there.
            if (console != nullptr && console->useTimestamp) {
                logBuilder += '[';
                logBuilder += QuorLogTimestamp::now();
                logBuilder += "] ";
            }
        }
        logBuilder += logPrefix;
        logBuilder += message;
        bs::Log::write(type, logBuilder);
        feedConsole(logBuilder, type);
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure("unknown failure while logging");
    }
}

void QuorLogger::LogException(const std::exception& exception) noexcept {
    try {
        const std::string text = exceptionText(exception);
        bs::Log::exception(text);
        feedConsole(text, bs::LogType::Exception);
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure("unknown failure while logging");
    }
}

void QuorLogger::LogException(std::exception_ptr exception) noexcept {
    if (!exception) return;
    try {
        // Rethrowing is the way to reach the object behind an exception_ptr. Catching by reference
        // keeps its dynamic type for the logged text.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        reportFailure("unknown exception");
    }
}

// While the start-up host is active but not finished the console may not listen to the engine log
// yet; lines are then handed to it directly. Once it listens, a direct copy would store them twice.
void QuorLogger::feedConsole(const std::string& text, bs::LogType type) {
    if (QuorLoggerConsole::customCodeEnable && !QuorLoggerConsole::customCodeIsInit && !attached) {
        // There is no stack trace on this path, so the entry is stored with an empty one.
        Logger.HandleLog(text, std::string(), type);
    }
}

void QuorLogger::HandleLog(const std::string& logString, const std::string& stackTrace, bs::LogType type) {
    QuorLoggerConsole::StoreLog(logString, stackTrace, type);
}

void QuorLogger::AttachToEngineLog() {
    // Without this guard a second call would subscribe again while the flag can record only one
    // subscription.
    if (attached) return;
    bs::Log::messageReceived().subscribe(
        &Logger, kReceiverTag,
        [](const std::string& m, const std::string& t, bs::LogType k) { Logger.HandleLog(m, t, k); });
    attached = true;
}

void QuorLogger::DetachFromEngineLog() {
    if (!attached) return;
    bs::Log::messageReceived().unsubscribe(&Logger, kReceiverTag);
    attached = false;
}

bool QuorLogger::IsAttachedToEngineLog() {
    return attached;
}

}  // namespace QuorLogging
