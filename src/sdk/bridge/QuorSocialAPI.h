#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuorEvents {

// A user's social profile (gender, birthday, marital status, age) gathered by a network's builder and
// written to the SDK core's log as one JSON text. Fields start absent and are written as JSON null.
class QuorSocialAPI {
public:
    virtual ~QuorSocialAPI() = default;

    std::optional<std::string> gender;
    std::optional<std::string> birthday;
    std::optional<std::string> maritalStatus;
    std::optional<std::string> age;

    // Local date and time now, as days since 1970-01-01 with the time of day as the fraction. Ages
    // are counted from it; tests replace it.
    static std::function<double()> localNowDays;

    // The profile as JSON text: "gender", "birthday", "marital_status", "age".
    std::string ToJson() const;

protected:
    // Logs "json social: " with the profile and switches the native bridge's debug mode on. The
    // profile itself is not sent to the plugin.
    void SetNativeSDK();

    // birthday "yyyy:MM:dd" and age in whole years (days elapsed / 365.25, fraction dropped); both
    // empty when the date does not exist.
    void SetFullDate(int year, int month, int day);
    // birthday "0000:MM:dd" when the month and day exist in a common year, else empty; age empty.
    void SetDayOfYear(int month, int day);

    // Integer text as the SDK reads it: blanks around, an optional sign, decimal digits, 32 bits.
    static std::optional<int> ParseInt(std::string_view text);
    // The pieces between separators, empty pieces dropped.
    static std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);
};

}  // namespace QuorEvents
