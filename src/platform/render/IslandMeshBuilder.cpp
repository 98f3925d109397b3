/*
 * Builds an island as rings of flat-shaded faces around a central peak, then plants trees on it.
 * The seed feeds hash01(), so equal arguments give an equal mesh. build() settles radius, peak and
 * coastline phases first, then samples points in polar form: profile() gives the height, the coast
 * wobble scales the distance. Trees reuse both to stand on the same shape.
 */
#include "platform/render/IslandMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bs {
namespace {

constexpr int kRings = 9;
constexpr int kSegments = 32;

// Integer mixing with unsigned products that wrap; the low 24 bits become a value from 0 to 1,
// both ends included.
float hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffff);
}

// Height share of the peak at a share t of the way from the centre to the coast.
float profile(float t) {
    // The pieces meet at t = 0.76 (0.14) and t = 0.9 (0.06), so the height never jumps; the last
    // one ends at -0.12, under the waterline.
    if (t >= 0.9f) return math::lerp(0.06f, -0.12f, (t - 0.9f) / 0.1f);
    if (t >= 0.76f) return math::lerp(0.14f, 0.06f, (t - 0.76f) / 0.14f);
    const float u = t / 0.76f;
    return 0.14f + 0.86f * std::pow(std::max(0.f, 1.f - u * u), 0.8f);
}

}  // namespace

float IslandMeshBuilder::peakHeight(float radius) { return std::clamp(radius * 0.38f, 1.5f, 7.f); }

MeshData IslandMeshBuilder::build(float radiusIn, std::uint32_t seed, const Palette& p) {
    const float radius = std::max(0.5f, radiusIn);
    const float peak = peakHeight(radius);
    const float s = hash01(seed) * 6.2831f;
    const float s2 = hash01(seed + 17) * 6.2831f;
    auto coast = [&](float a) {
        // The amplitudes add up to 0.12, so the factor stays between 0.76 and 1. Whole multiples
        // of the angle make the curve close after a full turn.
        return 0.88f + 0.06f * std::sin(3.f * a + s) + 0.04f * std::sin(5.f * a + s2) + 0.02f * std::sin(9.f * a);
    };
    auto point = [&](int ring, int seg) {
        // Segment 32 wraps to 0, here and in the bump's hash, so the last face meets the first
        // without a gap.
        const float a = static_cast<float>(seg % kSegments) / kSegments * 2.f * math::kPi;
        const float t = static_cast<float>(ring) / kRings;
        // Bumps of up to 4% of the peak touch rings 1 to 7; the top and the two outermost rings
        // keep the plain profile.
        const float bump = ring > 0 && ring < kRings - 1
                               ? 0.08f * (hash01(seed * 131u + static_cast<std::uint32_t>(ring * kSegments + seg % kSegments)) - 0.5f)
                               : 0.f;
        const float r = radius * t * coast(a);
        return Vec3(r * std::sin(a), peak * (profile(t) + bump), r * std::cos(a));
    };
    auto colorFor = [&](float y) {
        if (y < peak * 0.13f) return p.sand;
        if (y < peak * 0.9f) return p.grass;
        return p.rock;
    };

    MeshData m;
    const Vec3 top = point(0, 0);
    for (int seg = 0; seg < kSegments; ++seg) {
        const Vec3 b = point(1, seg), c = point(1, seg + 1);
        m.addTriangle(top, b, c, colorFor(std::max({top.y, b.y, c.y})), math::kUp);
    }
    for (int ring = 1; ring < kRings; ++ring)
        for (int seg = 0; seg < kSegments; ++seg) {
            const Vec3 a = point(ring, seg), b = point(ring + 1, seg), c = point(ring + 1, seg + 1), d = point(ring, seg + 1);
            const float hi = std::max({a.y, b.y, c.y, d.y});
            const float lo = std::min({a.y, b.y, c.y, d.y});
            const Vec3 mid = (a + c) * 0.5f;
            const Vec3 out = glm::normalize(Vec3(mid.x, radius, mid.z));
            // One corner in the sand band turns the whole quad to sand; otherwise the highest
            // corner decides. With a peak of 3.8, sand ends at 0.494 and rock starts at 3.42.
            m.addQuad(a, b, c, d, colorFor(lo < peak * 0.13f ? lo : hi), out);
        }

    const int trees = 2 + static_cast<int>(hash01(seed + 5) * 4.f) + static_cast<int>(radius / 6.f);
    for (int i = 0; i < trees; ++i) {
        const float a = hash01(seed * 7u + static_cast<std::uint32_t>(i) * 3u) * 2.f * math::kPi;
        const float t = 0.35f + 0.3f * hash01(seed * 11u + static_cast<std::uint32_t>(i) * 5u);
        const float r = radius * t * coast(a);
        // The profile leaves out the ring bumps; the 0.1 sinks the trunk's foot below it.
        const float y = peak * profile(t) - 0.1f;
        const float h = std::clamp(radius * 0.18f, 1.f, 2.6f);
        const Vec3 base(r * std::sin(a), y, r * std::cos(a));
        m.addBox(base + Vec3(0, h * 0.3f, 0), Vec3(h * 0.12f, h * 0.6f, h * 0.12f), p.trunk);
        const Vec3 apex = base + Vec3(0, h * 1.25f, 0);
        const float w = h * 0.45f;
        const Vec3 c0 = base + Vec3(-w, h * 0.5f, -w), c1 = base + Vec3(w, h * 0.5f, -w);
        const Vec3 c2 = base + Vec3(w, h * 0.5f, w), c3 = base + Vec3(-w, h * 0.5f, w);
        m.addTriangle(c0, c1, apex, p.leaves, math::kBack + math::kUp * 0.5f);
        m.addTriangle(c1, c2, apex, p.leaves, math::kRight + math::kUp * 0.5f);
        m.addTriangle(c2, c3, apex, p.leaves, math::kForward + math::kUp * 0.5f);
        m.addTriangle(c3, c0, apex, p.leaves, math::kLeft + math::kUp * 0.5f);
    }
    return m;
}

}  // namespace bs
