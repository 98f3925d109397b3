#pragma once

#include "platform/core/Component.h"
#include "platform/core/math.h"
#include "platform/ui/UiRect.h"

namespace bs {

class Canvas;

// The rectangle of a canvas element, laid out against its parent's rectangle (the nearest ancestor with
// a RectTransform or a root Canvas; the screen when there is neither).
//
// The anchors are fractions of the parent's rectangle; with both anchors at one point the element has the
// size `sizeDelta` and its pivot sits `anchoredPosition` away from that point. With spread anchors the
// element spans the anchored area grown by `sizeDelta`. Positions and sizes are in canvas units (pixels
// divided by the canvas scale); the object's local scale (x, y) scales the element about its pivot and
// everything below it. Rotation is not applied.
//
// Everything is computed on demand, so a change of screen size or of any ancestor shows at once.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};
    Vec2 pivot{0.5f, 0.5f};

    void fields(FieldVisitor& v) override;

    // The element's rectangle in its own space: canvas units, origin at the pivot, scale not applied.
    UiRect rect() const;
    // The element's rectangle on the screen in pixels (bottom left origin), scales applied.
    UiRect screenRect() const;
    // The pivot on the screen, in pixels.
    Vec2 screenPosition() const;
    // Moves the element (through anchoredPosition) so that its pivot lands on a screen point.
    void setScreenPosition(Vec2 screenPoint);

    // The pivot in the parent's space (canvas units, origin at the parent's pivot).
    Vec2 localPivotPosition() const;
    void setLocalPivotPosition(Vec2 p);

    // Edges relative to the anchors: lower left and upper right corner offsets.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 v);

    // The root canvas above (or on) this element; null when there is none.
    Canvas* canvas() const;

    // Canvas units to screen pixels: screen = local * scale + offset, per axis.
    struct Frame {
        UiRect local;
        Vec2 scale{1.f};
        Vec2 offset{0.f};
        Vec2 toScreen(Vec2 p) const { return p * scale + offset; }
    };
    Frame frame() const;
    // The frame the element is laid out in: its parent's, a root canvas's or the screen's.
    Frame parentFrame() const;
    static Frame screenFrame();
    static Frame frameOf(const GameObject& go);

private:
    Frame frameIn(const Frame& parent) const;
    Vec2 anchorReference(const UiRect& parentRect) const;
};

}  // namespace bs
