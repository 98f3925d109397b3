/*
 * Translates numeric codes and a dotted date into the text fields of the base class. Setters
 * return the builder so that calls chain, and ConfigureFinished comes last because it logs the
 * fields as they stand.
 */
#include "sdk/bridge/VK.h"

namespace QuorEvents {

VK& VK::SetGender(int code) {
    if (code == 1) gender = "female";
    if (code == 2) gender = "male";
    return *this;
}

VK& VK::SetMaritalStatus(int code) {
    static const char* const kStatuses[] = {"single",           "in a relationship",  "engaged", "married",
                                            "it's complicated", "actively searching", "in love"};
    // Codes start at 1 and the table at 0, so code 4 reads index 3, "married". The bound 7 is the
    // table's length and must change with it.
    maritalStatus = code >= 1 && code <= 7 ? kStatuses[code - 1] : "unknown";
    return *this;
}

VK& VK::SetBirthday(const std::string& text) {
    const auto pieces = SplitNonEmpty(text, '.');
    // Pieces after the third are ignored, and empty ones are already gone. "13.4.1990" is used,
    // while "13.4" has two pieces and clears both fields.
    if (pieces.size() >= 3) {
        const auto day = ParseInt(pieces[0]), month = ParseInt(pieces[1]), year = ParseInt(pieces[2]);
        if (day && month && year) {
            SetFullDate(*year, *month, *day);
            return *this;
        }
    }
    birthday = std::string();
    age = std::string();
    return *this;
}

void VK::ConfigureFinished() {
    SetNativeSDK();
}

}  // namespace QuorEvents
