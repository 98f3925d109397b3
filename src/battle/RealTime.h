#pragma once

#include "platform/core/Time.h"

// Real time, unaffected by the global time scale.
class RealTime {
public:
    static float time() { return bs::Time::realtimeSinceStartup(); }
    static float deltaTime() { return bs::Time::unscaledDeltaTime(); }
};
