#pragma once

#include <optional>
#include <string>

#include "sdk/bridge/QuorSocialAPI.h"

namespace QuorEvents {

// Profile builder for the Facebook format; every setter answers the builder so calls chain.
class FB : public QuorSocialAPI {
public:
    // Absent becomes empty.
    FB& SetGender(std::optional<std::string> gender);
    FB& SetMaritalStatus(std::optional<std::string> maritalStatus);
    // month/day/year, or month/day without a year (then the age stays empty).
    FB& SetBirthday(const std::string& birthday);
    void ConfigureFinished();
};

}  // namespace QuorEvents
