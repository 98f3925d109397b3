#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/gui/GuiContent.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiSkin.h"
#include "platform/gui/GuiStyle.h"

namespace bs {

// Immediate-mode widgets at explicit rectangles, drawn in the open pass of the current GuiContext.
// Rectangles are pixels in the current space: the screen, or inside a window function the window
// (its top left is 0, 0), or the open GUILayout area or scroll view content. Outside a pass every call
// does nothing (buttons report no click, toggles return the value given, windows the rectangle given).
class GUI {
public:
    using WindowFunction = std::function<void(int id)>;

    static void box(const GuiRect& rect, const GuiContent& content);
    static void box(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    static bool button(const GuiRect& rect, const GuiContent& content);
    static bool button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    static void label(const GuiRect& rect, const GuiContent& content);
    static void label(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    // Returns the new value: flipped in the pass the toggle is clicked.
    static bool toggle(const GuiRect& rect, bool value, const GuiContent& content);
    static bool toggle(const GuiRect& rect, bool value, const GuiContent& content, const GuiStyle& style);

    // A movable window: draws `draw(id)` inside it and returns its rectangle after this pass's dragging
    // (store it and pass it back next pass). It is dragged by its title strip (the style's top padding)
    // unless the function calls dragWindow() to name the drag area itself.
    static GuiRect window(int id, const GuiRect& rect, const WindowFunction& draw, const GuiContent& title);
    static GuiRect window(int id, const GuiRect& rect, const WindowFunction& draw, const GuiContent& title,
                          const GuiStyle& style);
    // Inside a window function: the area (window coordinates) by which the window is dragged.
    static void dragWindow(const GuiRect& area);
    static void dragWindow();

    // Tints: color() multiplies everything, contentColor() texts and pictures, backgroundColor() backgrounds.
    // Each pass starts with all three white.
    static Color color();
    static void setColor(const Color& c);
    static Color contentColor();
    static void setContentColor(const Color& c);
    static Color backgroundColor();
    static void setBackgroundColor(const Color& c);

    // The skin of the current context (a shared default one outside a pass).
    static GuiSkin& skin();
    static void setSkin(const GuiSkin& skin);

    // The tooltip of the widget under the pointer drawn so far in this pass, or empty.
    static std::string tooltip();

    // Size a content takes in a style (text, picture and padding); the height when wrapped to `width`.
    static Vec2 calcSize(const GuiStyle& style, const GuiContent& content);
    static float calcHeight(const GuiStyle& style, const GuiContent& content, float width);

    static Vec2 screenSize();
};

}  // namespace bs
