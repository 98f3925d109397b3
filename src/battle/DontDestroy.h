#pragma once

#include "platform/core/Component.h"

// Keeps its object across scene loads.
class DontDestroy : public bs::Component {
public:
    void awake() override;
};
