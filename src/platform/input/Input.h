#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/KeyCode.h"

namespace bs {

enum class GamepadAxis { LeftStickX = 0, LeftStickY = 1 };

// The player's input as the game reads it, one snapshot per frame.
//
// Named axes "Horizontal" and "Vertical" lie in [-1, 1] and are fed by the keyboard (arrows and WASD), the
// first gamepad's left stick and virtual axes (the on-screen stick writes those). The source with the
// largest magnitude wins; an override set by a test wins over all of them.
//
// The keyboard part of getAxis() is smoothed: it moves towards the pressed direction at `sensitivity` units
// per second of real time and back to 0 at `gravity` units per second, jumping to 0 first when the
// opposite direction is pressed (3, 3 and snap, the usual keyboard axis). getAxisRaw() reports the keyboard
// as -1, 0 or 1. Stick values are used as they come, after a dead zone of 0.19 that is rescaled away.
//
// The window (and tests) report what happened through the setters; Input::beginFrame(), called by the
// InputModule at the start of each frame, turns that into the frame's snapshot: getKeyDown() is true
// exactly on the frame after which the key went down, even if it was released again before the frame.
//
// Screen positions are in pixels from the bottom left corner of the screen, y up.
//
// Besides the pointer (the mouse or the first finger) further fingers are touches of their own, each
// with an id, so a second finger can press a button while the first holds the on-screen stick.
class Input {
public:
    struct Touch {
        long long id = 0;
        Vec2 position{0.f};
        bool began = false;  // went down before this frame
        bool ended = false;  // went up before this frame (its last position)
    };

    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);

    // Forces an axis to a value (clamped to [-1, 1]) until cleared; for tests and scripted play.
    static void setAxisOverride(std::string_view name, float value);
    static void clearAxisOverride(std::string_view name);
    static void clearAxisOverrides();
    // A virtual axis written by on-screen controls, any name; combined with the keyboard and gamepad.
    static void setVirtualAxis(std::string_view name, float value);
    static void clearVirtualAxis(std::string_view name);

    static void setKey(KeyCode key, bool down);
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);

    // Stick values in [-1, 1]; y is positive when the stick is pushed up (away from the player).
    static void setGamepadAxis(GamepadAxis axis, float value);
    static float gamepadAxis(GamepadAxis axis);

    // The pointer: the mouse, or the first touch.
    static void setPointerPosition(Vec2 screenPosition);
    static void setPointerDown(bool down);
    static Vec2 pointerPosition();
    static bool pointerHeld();
    static bool pointerPressed();   // went down before this frame
    static bool pointerReleased();  // went up before this frame

    // A finger other than the pointer: down, moved (down again at a new place) or lifted.
    static void setTouch(long long id, Vec2 screenPosition, bool down);
    // The frame's touches: those held and those lifted since the last frame.
    static const std::vector<Touch>& touches();

    // The device's acceleration in g; (0, 0, 0) on machines without a sensor.
    static Vec3 acceleration();
    static void setAcceleration(Vec3 a);

    // Takes the frame's snapshot; `realDelta` is the real time since the last frame.
    static void beginFrame(float realDelta);
    // Back to no keys, no pointer, no axes (a new engine).
    static void reset();
};

}  // namespace bs
