#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bs {

class Component;
class GameObject;
class Graphic;
class PointerHandler;

// Queries over every canvas, and pressing elements as a player would (tests use it).
class Ui {
public:
    // The graphics that draw, in draw order: root canvases by sortingOrder (equal orders in creation
    // order), each in hierarchy order (a parent before its children, siblings in order). Only active,
    // enabled graphics under an enabled root canvas are listed.
    static std::vector<Graphic*> graphicsInDrawOrder();
    // How many objects the last graphicsInDrawOrder() looked at: the enabled canvases and the objects
    // under the root ones. Objects elsewhere in the world are not visited.
    static std::size_t objectsVisitedByLastWalk();
    // The graphics that catch the pointer at a screen point, topmost first.
    static std::vector<Graphic*> raycastAll(Vec2 screenPoint);
    // The topmost one, or null.
    static Graphic* raycast(Vec2 screenPoint);

    // The component that takes the pointer for an object: the first enabled PointerHandler on the
    // object or, failing that, on its nearest ancestor that has one. Null when there is none.
    static Component* pointerHandlerOf(const GameObject& go);
    static PointerHandler* asHandler(Component* c);

    // Presses and releases the pointer at the centre of the object's rectangle, delivering the events
    // through the same hit test as a real press: the click happens only if what the pointer hits there
    // leads to the object's own pointer handler (a covering backdrop, a blocking group or a hidden,
    // disabled or non-interactable button make it fail). True when the click did something.
    static bool press(GameObject& go);
    // The same for an active object found by name or path; false (with a warning) when there is none.
    static bool press(std::string_view nameOrPath);
};

}  // namespace bs
