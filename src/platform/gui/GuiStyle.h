#pragma once

#include <string>

#include "platform/core/TextAnchor.h"

#include "platform/core/math.h"
#include "platform/gui/GuiContent.h"

namespace bs {

struct GuiOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const GuiOffset&) const = default;
};

// A background is a texture when one is set, otherwise a flat colour (transparent by default).
struct GuiBackground {
    Color color{0, 0, 0, 0};
    GuiTextureId texture = 0;

    bool empty() const { return texture == 0 && color.a <= 0; }
    bool operator==(const GuiBackground&) const = default;
};

struct GuiStyleState {
    GuiBackground background;
    Color textColor{1, 1, 1, 1};

    bool operator==(const GuiStyleState&) const = default;
};

// How a widget looks. A plain value: copy the skin's style and change the copy. A state whose
// background is empty draws the normal background (the "on" states fall back to their plain twins first).
class GuiStyle {
public:
    GuiStyle() = default;
    explicit GuiStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;
    GuiStyleState normal, hover, active, onNormal, onHover, onActive;
    int fontSize = 0;  // pixels; 0 takes the skin's font size
    TextAnchor alignment = TextAnchor::UpperLeft;
    GuiOffset padding;  // between the rectangle and the content
    GuiOffset margin;   // room kept around the widget by the automatic layout
    bool wordWrap = false;
    bool clipContent = true;
    // Whether the automatic layout gives the widget spare room (layout options override it).
    bool stretchWidth = false;
    bool stretchHeight = false;

    bool operator==(const GuiStyle&) const = default;
};

}  // namespace bs
