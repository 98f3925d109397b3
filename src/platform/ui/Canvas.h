#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math.h"

namespace bs {

// The root of a screen-space overlay: its elements cover the screen, drawn over the 3D view. Several root
// canvases draw in `sortingOrder` (lower first; equal orders in creation order). A Canvas below another
// canvas is not a root: it lays out as an ordinary element of the outer one.
//
// Root canvases of `kAboveGuiOrder` or more draw after the immediate-mode GUI (full-screen notices that
// must cover the console and the debug menus); the others before it.
class Canvas : public Component {
public:
    static constexpr int kAboveGuiOrder = 30000;

    int sortingOrder = 0;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    bool isRootCanvas() const;
    // The outermost canvas above (or on) this object.
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit, from the CanvasScaler on the same object (1 without one).
    float scaleFactor() const;
    // The canvas's size in canvas units: the screen size divided by the scale factor.
    Vec2 size() const;

    // The root canvas above (or on) an object; null when there is none.
    static Canvas* rootCanvasOf(const GameObject& go);

    // Every enabled canvas (root or not) in the order of a walk over the world's objects: by when their
    // objects were created, then by their place on the object. Kept up as canvases are enabled and
    // disabled, so the UI's per-frame work never has to visit the other objects of the world.
    static const std::vector<Canvas*>& enabledCanvases();
};

}  // namespace bs
