/*
 * Turns a person's details into optional texts and writes them out as one JSON object. The date
 * setters check their input with makeDate and set birthday and age together, so the two fields do
 * not describe different dates. A network's builder cuts its input with SplitNonEmpty, reads
 * numbers with ParseInt, fills the fields and at the end calls SetNativeSDK, which logs what they
 * hold at that moment. Ages are measured against localNowDays, a static clock shared by the whole
 * process.
 */
#include "sdk/bridge/QuorSocialAPI.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"

namespace QuorEvents {
namespace {

// Rebuilds the local calendar date as a day count, so local midnight falls on a whole number in
// whatever time zone: 18:00 local time on 2 January 1970 gives 1.75.
double systemLocalNowDays() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    const double days = std::chrono::sys_days(date).time_since_epoch().count();
    return days + (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

// The range test comes first because the casts to unsigned would turn a negative number into a
// huge one. ok() then rejects what the ranges let through, such as 30 February.
std::optional<std::chrono::year_month_day> makeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string fourDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

// An absent field becomes JSON null while an empty one stays an empty string, so a reader can tell
// a value that was not given from one that could not be used.
QuorUtils::QuorJsonValue orNull(const std::optional<std::string>& value) {
    return value ? QuorUtils::QuorJsonValue(*value) : QuorUtils::QuorJsonValue();
}

}  // namespace

std::function<double()> QuorSocialAPI::localNowDays = systemLocalNowDays;

std::string QuorSocialAPI::ToJson() const {
    QuorUtils::QuorJsonTable table;
    table.set("gender", orNull(gender));
    table.set("birthday", orNull(birthday));
    table.set("marital_status", orNull(maritalStatus));
    table.set("age", orNull(age));
    return QuorUtils::QuorJSON::JsonEncode(QuorUtils::QuorJsonValue(std::move(table)))
        .value_or(std::string());
}

void QuorSocialAPI::SetNativeSDK() {
    QuorEvents::quorLogger.Log("json social: " + ToJson());
    NativeBridge::SetDebugMode(true);
}

void QuorSocialAPI::SetFullDate(int year, int month, int day) {
    const auto date = makeDate(year, month, day);
    if (!date) {
        // Empty rather than absent: the profile then shows "" for a date that was given but does
        // not exist.
        birthday = std::string();
        age = std::string();
        return;
    }
    birthday = fourDigits(year) + ":" + twoDigits(month) + ":" + twoDigits(day);
    const double born = std::chrono::sys_days(*date).time_since_epoch().count();
    // The clock is a replaceable std::function, and calling an empty one would throw, so an empty
    // one falls back to the system clock.
    const double now = localNowDays ? localNowDays() : systemLocalNowDays();
    // Born 2000-01-01 (day 10957) and now 2010-01-01 (day 14610) gives 3653 / 365.25 = 10.001, cut
    // to 10.
    const double years = std::trunc((now - born) / 365.25);
    // A replaced clock may return infinity or NaN, and converting those to an integer is
    // undefined, so the age is left empty while the birthday stays.
    age = std::isfinite(years) ? std::to_string(static_cast<long long>(years)) : std::string();
}

void QuorSocialAPI::SetDayOfYear(int month, int day) {
    age = std::string();
    // Year 1 only serves the check. It is not a leap year, so 29 February gives an empty birthday,
    // while month 3 and day 8 give "0000:03:08".
    birthday = makeDate(1, month, day) ? "0000:" + twoDigits(month) + ":" + twoDigits(day) : std::string();
}

std::optional<int> QuorSocialAPI::ParseInt(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps a long input from overflowing the 64-bit value. The limit
        // is one above the int maximum so that "-2147483648" gets through; the same digits without
        // the minus are refused by the range test below.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::string> QuorSocialAPI::SplitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        // The last piece has no separator after it and ends with the text. start then becomes size
        // + 1, which ends the loop; "1..2." gives "1" and "2".
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace QuorEvents
