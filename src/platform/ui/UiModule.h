#pragma once

#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"

namespace bs {

class Component;

// Delivers the pointer to the canvas each frame, right after the input snapshot: a press goes to the
// pointer handler of the topmost raycast target under the pointer (nothing when that target has no
// handler: a backdrop swallows it), the handler gets a drag every frame while the pointer is held, and
// the release; the click follows when the release is over the same handler. It also keeps the handler
// under the pointer (hovered), which controls show as their highlighted state. Every further finger
// (Input::touches) is routed the same way on its own, so two controls can be held at once.
class UiModule : public EngineModule {
public:
    void sampleInput() override;
    int order() const override { return -290; }

    // The handler that holds the current press, if any.
    Component* pressedHandler() const;
    bool pressActive() const { return pressActive_; }
    // Whether the held pointer is over the handler it pressed (a press dragged away is not).
    bool pressIsOverHandler() const { return pressActive_ && overPressed_; }
    // The handler under the pointer at the last sample, if any.
    Component* hoveredHandler() const;

private:
    struct TouchPress {
        long long id = 0;
        RefBase handler;
        Vec2 pressPosition{0.f};
        Vec2 lastPosition{0.f};
    };

    void press(Vec2 p);
    void release(Vec2 p);
    void routeTouches();
    std::vector<TouchPress> touchPresses_;

    bool pressActive_ = false;
    RefBase pressed_;
    RefBase hovered_;
    bool overPressed_ = false;
    Vec2 pressPosition_{0.f};
    Vec2 lastPosition_{0.f};
};

}  // namespace bs
