/*
 * Draws random numbers from one shared state of four 32-bit words. Each value comes from nextUInt,
 * which advances that state, so the same seed or a restored State replays the same results only
 * while the calls keep their order. The state has no lock, so calls must not overlap between
 * threads.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace bs {
namespace {

// Nonzero from the start, so draws work before initState is called.
Random::State gState{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x5851F42Du}};

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x through the reference, which is why two calls in a row yield different words.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::initState(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitmix(x), b = splitmix(x);
    gState.s[0] = static_cast<std::uint32_t>(a);
    gState.s[1] = static_cast<std::uint32_t>(a >> 32);
    gState.s[2] = static_cast<std::uint32_t>(b);
    gState.s[3] = static_cast<std::uint32_t>(b >> 32);
    // A state of four zeros would stay zero for good, since xor, shift and rotation of zeros give
    // zeros.
    if ((gState.s[0] | gState.s[1] | gState.s[2] | gState.s[3]) == 0) gState.s[0] = 1;
}

std::uint32_t Random::nextUInt() {
    std::uint32_t* s = gState.s;
    const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the span from the lowest to the highest int doesn't fit in an
    // int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t r;
    // With a span of 10 the limit is 4294967290, so the six highest draws are thrown away and
    // drawn again.
    do {
        r = nextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(nextUInt() >> 8) / 16777215.f;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vec2 Random::insideUnitCircle() {
    for (;;) {
        // Points in the corners of the square are redrawn; about 79% of tries land inside.
        Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (math::sqrMagnitude(p) <= 1.f) return p;
    }
}

Random::State Random::state() { return gState; }
void Random::setState(const State& s) { gState = s; }

}  // namespace bs
