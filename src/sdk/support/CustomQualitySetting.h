#pragma once

#include <cstdint>

namespace QuorConfigsParser {

// One quality preset of the project file: devices with less memory than `ram` megabytes take the
// engine quality level and master texture limit given here.
struct CustomQualitySetting {
    std::int32_t ram = 0;
    std::int32_t qualityLevel = 0;
    std::int32_t masterTextureLimit = 0;

    bool operator==(const CustomQualitySetting&) const = default;
};

}  // namespace QuorConfigsParser
