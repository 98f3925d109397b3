/*
 * Writes and strictly reads the fixed-width date-time text of log lines. Reading checks length and
 * separators, then digits, then calendar ranges, and finally passes the numbers through the same
 * formatter that writes the current time.
 */
#include "sdk/support/QuorLogTimestamp.h"

#include <chrono>
#include <cstdio>

namespace QuorLogging {
namespace {

// Reads exactly the given count of digits without a bounds check, so the caller must have checked
// the length first. On failure out may hold a partial number.
bool readNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: month 2 has 29 days in 2000 but 28 in
    // 1900.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::string QuorLogTimestamp::format(const std::tm& t) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::string QuorLogTimestamp::now() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&seconds, &local);
    return format(local);
}

std::optional<std::string> QuorLogTimestamp::parse(std::string_view text) {
    // The length test must come first, since the others index into the text.
    if (text.size() != kLength || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int month, day, year, hour, minute, second;
    if (!readNumber(text, 0, 2, month) || !readNumber(text, 3, 2, day) || !readNumber(text, 6, 4, year) ||
        !readNumber(text, 11, 2, hour) || !readNumber(text, 14, 2, minute) ||
        !readNumber(text, 17, 2, second)) {
        return std::nullopt;
    }
    // The month is checked before daysInMonth uses it as an array index. Digits cannot give a
    // negative number, so the time fields need only upper limits.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    std::tm t{};
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_year = year - 1900;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return format(t);
}

}  // namespace QuorLogging
