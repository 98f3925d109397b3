#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "services/CustomQualitySetting.h"

namespace CustomQualitySetup {

// Picks the graphics quality preset of the project configuration by the device's memory, once per
// process. Persistent: later copies destroy their object, even after the first has gone.
class CustomQualitySetup : public bs::Component {
public:
    // Only the quality level is applied, not the texture limit.
    bool CustomMode = false;
    static bool ccCustomMode;
    static bool customCodeEnable;
    std::vector<CustomQualitySetting> customQualitySettings;
    std::string testInfo;
    static bool used;

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void onGui() override;

    // Runs when the configuration has been read.
    void StartCustomQuality();
    // The preset index for the device's memory (one past the last when every threshold is lower);
    // writes the memory and the index into testInfo.
    int Calculate();
    void SetLevel(int index);

    // Back to the state of a new process.
    static void ResetStatics();
};

}  // namespace CustomQualitySetup
