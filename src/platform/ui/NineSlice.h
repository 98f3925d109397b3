#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/UiRect.h"

namespace bs {

// Cuts a destination rectangle into the pieces of a nine-sliced picture: the corners keep their size
// (border pixels × `borderScale`), the edges stretch along one axis and the middle along both. When the
// destination is smaller than the two borders of an axis, both borders shrink in proportion so that
// they meet. Texture coordinates are fractions of the picture, v from the bottom. Pieces without area
// are left out.
struct NineSlice {
    struct Piece {
        UiRect dest;
        UiRect uv;
    };
    static std::vector<Piece> cut(const UiRect& dest, Vec2 spriteSize, Vec4 border, float borderScale);
};

}  // namespace bs
