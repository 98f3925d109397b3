#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace QuorLogging {

// The date-time of log lines in the invariant general form "MM/dd/yyyy HH:mm:ss" (19 characters).
class QuorLogTimestamp {
public:
    static constexpr std::size_t kLength = 19;

    static std::string format(const std::tm& local);
    // The current local date and time.
    static std::string now();
    // The text read back as a date-time in that form and written again; nothing unless it is a real
    // calendar date and time of day.
    static std::optional<std::string> parse(std::string_view text);
};

}  // namespace QuorLogging
