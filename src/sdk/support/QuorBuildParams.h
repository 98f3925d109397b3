#pragma once

#include <string>
#include <vector>

namespace QuorConfigsParser {

// A snapshot of the build parameters, taken when the record is made.
struct QuorBuildParams {
    std::string bundle;
    std::string innerID;
    std::string platform;
    std::vector<std::string> language;
    std::string payment;
    bool hasBanner = false;
    std::string build_type;
    bool _loaded = false;

    QuorBuildParams();
};

}  // namespace QuorConfigsParser
