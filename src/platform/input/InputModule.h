#pragma once

#include "platform/core/EngineModule.h"

namespace bs {

// Takes the input snapshot at the start of every frame, before anything reads it.
class InputModule : public EngineModule {
public:
    InputModule();
    ~InputModule() override;

    void sampleInput() override;
    int order() const override { return -300; }
};

}  // namespace bs
