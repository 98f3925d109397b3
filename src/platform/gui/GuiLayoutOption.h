#pragma once

namespace bs {

// One constraint of an automatically laid out widget or group; made by GUILayout::width() and friends.
struct GuiLayoutOption {
    enum class Type { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight };

    Type type = Type::Width;
    float value = 0;  // pixels, or 0/1 for the expand options
};

}  // namespace bs
