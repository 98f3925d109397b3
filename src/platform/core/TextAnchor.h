#pragma once

#include "platform/core/Fields.h"

namespace bs {

// Where text or content sits inside its rectangle; shared by the canvas labels and the immediate GUI.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr EnumName list[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                        {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                        {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

}  // namespace bs
