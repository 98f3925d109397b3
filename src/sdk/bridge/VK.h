#pragma once

#include <string>

#include "sdk/bridge/QuorSocialAPI.h"

namespace QuorEvents {

// Profile builder for the VK format, whose codes are numbers; every setter answers the builder.
class VK : public QuorSocialAPI {
public:
    // 1 female, 2 male; any other code leaves the gender as it was.
    VK& SetGender(int gender);
    // 1 to 7 name a status; any other code is "unknown".
    VK& SetMaritalStatus(int maritalStatus);
    // day.month.year.
    VK& SetBirthday(const std::string& birthday);
    void ConfigureFinished();
};

}  // namespace QuorEvents
