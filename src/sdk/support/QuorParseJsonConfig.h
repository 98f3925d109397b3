#pragma once

#include "platform/core/Component.h"
#include "sdk/support/QuorConfigFiles.h"

namespace QuorConfigsParser {

// Reads "quor_builds.txt" and "quor_project.txt" from the streaming data once, when it starts, and
// then runs the callbacks registered with isParseEnd. Put on an object named "QuorConfigsParser";
// a second copy destroys its object when it starts. A path holding "://" is fetched as a request and
// finishes on a later frame; a plain path is read within the start.
class QuorParseJsonConfig : public bs::Component, public QuorConfigFiles {
public:
    static constexpr const char* kObjectName = "QuorConfigsParser";

    static bs::Ref<QuorParseJsonConfig> instance;

    void start() override;

private:
    bs::Routine Read(ConfigFile file);
};

}  // namespace QuorConfigsParser
