#pragma once

#include <cstdint>

namespace CustomQualitySetup {

// One quality preset: devices with less memory than `ram` megabytes take the engine quality level and,
// unless the setup is in custom mode, the master texture limit.
struct CustomQualitySetting {
    std::int32_t ram = 0;
    std::int32_t qualityLevel = 0;
    std::int32_t overrideMasterTextureLevel = 0;

    bool operator==(const CustomQualitySetting&) const = default;
};

}  // namespace CustomQualitySetup
