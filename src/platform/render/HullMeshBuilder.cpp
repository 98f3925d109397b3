/*
 * Generates a ship mesh from a size and a palette. The hull is a skin stretched between
 * cross-sections at fixed stations along the length, closed by a deck and two end caps. A stern
 * cabin, masts, sails and a flag are then added from boxes and curved sheets, with proportions
 * taken from the same size.
 */
#include "platform/render/HullMeshBuilder.h"

#include <algorithm>
#include <array>

namespace bs {
namespace {

struct Station {
    float z;     // share of the length, stern -0.5 to bow 0.5
    float beam;  // share of the half beam
    float rise;  // extra deck height, share of the height
};

// Must run from stern to bow, since build() joins each station to the next and caps the first and
// last.
constexpr std::array<Station, 7> kStations{{{-0.5f, 0.72f, 0.10f},
                                            {-0.36f, 0.93f, 0.04f},
                                            {-0.1f, 1.f, 0.f},
                                            {0.15f, 0.97f, 0.f},
                                            {0.3f, 0.82f, 0.03f},
                                            {0.42f, 0.52f, 0.08f},
                                            {0.5f, 0.04f, 0.14f}}};

// The hull's cross-section from the left deck edge round the keel to the right one.
std::array<Vec3, 7> section(const Station& s, const Vec3& size) {
    const float w = 0.5f * size.x * s.beam;
    const float deck = size.y * (0.42f + s.rise);
    // The floor of 0.25 keeps some depth at the narrow bow: beam 0.04 still puts the keel 0.0875
    // of the height below the waterline, against 0.35 at full beam.
    const float keel = -size.y * 0.35f * std::max(0.25f, s.beam);
    const float z = s.z * size.z;
    return {Vec3(-w, deck, z),          Vec3(-0.96f * w, 0.f, z),       Vec3(-0.55f * w, keel * 0.8f, z),
            Vec3(0.f, keel, z),         Vec3(0.55f * w, keel * 0.8f, z), Vec3(0.96f * w, 0.f, z),
            Vec3(w, deck, z)};
}

void addSail(MeshData& m, float z, float bottom, float top, float halfWidth, float billow, const Color& c) {
    constexpr int kSegments = 4;
    auto point = [&](int i, float y) {
        const float u = static_cast<float>(i) / kSegments * 2.f - 1.f;
        // The bulge is a parabola across the width: u runs -1, -0.5, 0, 0.5, 1, giving 0, 0.75, 1,
        // 0.75 and 0 of the billow.
        return Vec3(u * halfWidth, y, z + billow * (1.f - u * u));
    };
    for (int i = 0; i < kSegments; ++i) {
        const Vec3 a = point(i, bottom), b = point(i + 1, bottom), cc = point(i + 1, top), d = point(i, top);
        // Two sheets facing opposite ways, held 0.02 to either side so they do not coincide.
        const Vec3 front(0, 0, 0.02f);
        m.addQuad(a + front, b + front, cc + front, d + front, c, math::kForward);
        m.addQuad(a - front, b - front, cc - front, d - front, c, math::kBack);
    }
}

}  // namespace

int HullMeshBuilder::mastCount(const Vec3& size) { return size.z >= 9.f ? 3 : 2; }

MeshData HullMeshBuilder::build(const Vec3& sizeIn, const Palette& p) {
    // Zero or negative sizes are raised to 0.1, so no dimension collapses or turns inside out.
    const Vec3 size = glm::max(sizeIn, Vec3(0.1f));
    MeshData m;
    for (std::size_t i = 0; i + 1 < kStations.size(); ++i) {
        const auto a = section(kStations[i], size);
        const auto b = section(kStations[i + 1], size);
        for (std::size_t k = 0; k + 1 < a.size(); ++k) {
            // The first and last strips run between deck edge and waterline; the four between them
            // lie under water and take the bottom colour.
            const bool upper = k == 0 || k == a.size() - 2;
            const Vec3 mid = (a[k] + a[k + 1] + b[k] + b[k + 1]) * 0.25f;
            // The last argument points outwards, from the centreline a tenth of the height above
            // the waterline to the middle of the strip.
            m.addQuad(a[k], a[k + 1], b[k + 1], b[k], upper ? p.hull : p.bottom, Vec3(mid.x, mid.y - 0.1f * size.y, 0.f));
        }
        m.addQuad(a.front(), a.back(), b.back(), b.front(), p.deck, math::kUp);
    }
    for (const bool stern : {true, false}) {
        const auto s = section(stern ? kStations.front() : kStations.back(), size);
        const Vec3 out = stern ? math::kBack : math::kForward;
        // A fan from the left deck edge closes the seven-point section with five triangles.
        for (std::size_t k = 1; k + 1 < s.size(); ++k) m.addTriangle(s[0], s[k], s[k + 1], p.hull, out);
    }

    const float deck = size.y * 0.42f;
    const float beam = size.x;
    m.addBox(Vec3(0, deck + size.y * 0.16f, -0.4f * size.z), Vec3(beam * 0.7f, size.y * 0.32f, size.z * 0.16f), p.hull);
    m.addBox(Vec3(0, deck + size.y * 0.33f, -0.4f * size.z), Vec3(beam * 0.72f, size.y * 0.03f, size.z * 0.17f), p.deck);

    const int masts = mastCount(size);
    const float mastHeight = std::max(size.z * 0.62f, size.y * 2.5f);
    const float mastThick = std::clamp(size.x * 0.08f, 0.08f, 0.35f);
    const float sailHalf = beam * 0.68f;
    for (int i = 0; i < masts; ++i) {
        // Shares run from bow to stern: 0.16 and -0.16 for two masts; 0.26, 0.02 and -0.22 for
        // three.
        const float share = masts == 2 ? (i == 0 ? 0.16f : -0.16f) : 0.26f - 0.24f * static_cast<float>(i);
        const float z = share * size.z;
        const float h = mastHeight * (i == 0 || masts == 2 ? 1.f : 0.9f);
        m.addBox(Vec3(0, deck + h * 0.5f, z), Vec3(mastThick, h, mastThick), p.mast);
        // The lower sail spans 0.22 to 0.6 of the mast and the upper one 0.64 to 0.92, leaving a
        // gap for the yard at 0.62.
        const float lowBottom = deck + h * 0.22f, lowTop = deck + h * 0.6f;
        addSail(m, z + mastThick, lowBottom, lowTop, sailHalf, beam * 0.42f, p.sail);
        addSail(m, z + mastThick, lowTop + h * 0.04f, deck + h * 0.92f, sailHalf * 0.8f, beam * 0.32f, p.sail);
        m.addBox(Vec3(0, lowTop + h * 0.02f, z + mastThick), Vec3(sailHalf * 2.1f, mastThick * 0.6f, mastThick * 0.6f), p.mast);
        // Only the foremost mast carries the flag, which starts at the mast and trails half a beam
        // aft, just clear of the masthead.
        if (i == 0)
            m.addBox(Vec3(0, deck + h + size.y * 0.18f, z - beam * 0.25f),
                     Vec3(mastThick * 0.4f, size.y * 0.3f, beam * 0.5f), p.flag);
    }
    return m;
}

}  // namespace bs
