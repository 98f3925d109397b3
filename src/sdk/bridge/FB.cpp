/*
 * Fills in the profile's text fields, then hands over to SetNativeSDK when configuration is
 * finished.
 */
#include "sdk/bridge/FB.h"

namespace QuorEvents {

FB& FB::SetGender(std::optional<std::string> value) {
    gender = value.value_or(std::string());
    return *this;
}

FB& FB::SetMaritalStatus(std::optional<std::string> value) {
    maritalStatus = value.value_or(std::string());
    return *this;
}

// "4/17/1990" becomes SetFullDate(1990, 4, 17) and "4/17" becomes SetDayOfYear(4, 17). Pieces
// after the third are ignored.
FB& FB::SetBirthday(const std::string& text) {
    const auto pieces = SplitNonEmpty(text, '/');
    if (pieces.size() >= 3) {
        const auto month = ParseInt(pieces[0]), day = ParseInt(pieces[1]), year = ParseInt(pieces[2]);
        if (month && day && year) {
            SetFullDate(*year, *month, *day);
            return *this;
        }
    }
    // Also tried when three pieces did not all parse: "4/17/x" still yields month 4 and day 17.
    if (pieces.size() >= 2) {
        const auto month = ParseInt(pieces[0]), day = ParseInt(pieces[1]);
        if (month && day) {
            SetDayOfYear(*month, *day);
            return *this;
        }
    }
    // Unusable text clears both fields, so an earlier birthday does not survive.
    birthday = std::string();
    age = std::string();
    return *this;
}

void FB::ConfigureFinished() {
    SetNativeSDK();
}

}  // namespace QuorEvents
