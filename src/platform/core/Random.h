#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace bs {

// The engine's one random generator (xoshiro128**), seedable for repeatable runs.
class Random {
public:
    static void initState(std::uint64_t seed);
    // Integer in [min, max) (max excluded); returns min when max <= min.
    static int range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    static float range(float min, float max);
    // Float in [0, 1], both ends included.
    static float value();
    static Vec2 insideUnitCircle();
    static Vec3 insideUnitSphere();
    static std::uint32_t nextUInt();

    struct State {
        std::uint32_t s[4];
    };
    static State state();
    static void setState(const State& s);
};

}  // namespace bs
