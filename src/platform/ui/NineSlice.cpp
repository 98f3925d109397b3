/*
 * Computes four cut positions per axis, for destination and texture alike, and pairs them into at
 * most nine pieces, row by row from the bottom left.
 */
#include "platform/ui/NineSlice.h"

#include <cmath>

namespace bs {

std::vector<NineSlice::Piece> NineSlice::cut(const UiRect& dest, Vec2 size, Vec4 border, float borderScale) {
    std::vector<Piece> out;
    // The comparisons are negated so that NaN sizes also yield no pieces.
    if (!(size.x > 0.f && size.y > 0.f) || !(dest.width > 0.f && dest.height > 0.f)) return out;
    if (!std::isfinite(borderScale) || borderScale <= 0.f) borderScale = 1.f;
    // Destination edges of each axis: left, left + border, right - border, right.
    auto axis = [&](float start, float length, float lo, float hi, float extent, float* d, float* t) {
        float a = lo * borderScale, b = hi * borderScale;
        // Borders of 30 and 10 on a length of 20 give k = 0.5 and edges at 0, 15, 15 and 20 from
        // the start, leaving no middle. The texture cuts keep the unscaled borders.
        if (a + b > length && a + b > 0.f) {
            const float k = length / (a + b);
            a *= k;
            b *= k;
        }
        d[0] = start;
        d[1] = start + a;
        d[2] = start + length - b;
        d[3] = start + length;
        t[0] = 0.f;
        t[1] = lo / extent;
        t[2] = 1.f - hi / extent;
        t[3] = 1.f;
    };
    float dx[4], tx[4], dy[4], ty[4];
    // The border holds left, bottom, right and top in x, y, z and w.
    axis(dest.x, dest.width, border.x, border.z, size.x, dx, tx);
    axis(dest.y, dest.height, border.y, border.w, size.y, dy, ty);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const float w = dx[i + 1] - dx[i], h = dy[j + 1] - dy[j];
            if (w <= 0.f || h <= 0.f) continue;
            out.push_back({UiRect(dx[i], dy[j], w, h), UiRect(tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j])});
        }
    return out;
}

}  // namespace bs
