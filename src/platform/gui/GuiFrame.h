#pragma once

#include "platform/core/math.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"

namespace bs {

// One open container of a GUI pass: the screen's top-level layout, a window, an area, a layout group
// or a scroll view. It gives the space GUI rectangles are relative to and the layout node that new
// entries join.
struct GuiFrame {
    enum class Kind { Screen, Window, Area, Group, ScrollView };

    Kind kind = Kind::Screen;
    int root = -1;
    int node = 0;       // the group node new entries go into
    int previous = -1;  // the same group in the last solved tree
    bool horizontal = false;
    bool fallback = false;  // not in the last solved tree: placed by a simple flow
    Vec2 origin{0, 0};      // screen position of the space's (0, 0)
    GuiRect rect;           // the group in its space (a scroll view: the view, in the parent's space)
    GuiOffset padding;
    Vec2 flow{0, 0};   // where the flow puts the next entry, in the space
    Vec2 reach{0, 0};  // far corner reached by the entries so far
    bool clipPushed = false;
    int windowId = -1;
    float titleHeight = 0;
    bool dragDeclared = false;
    Vec2 dragDelta{0, 0};
};

}  // namespace bs
