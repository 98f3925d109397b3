/*
 * Turns held rebound keys into smoothed values for two virtual axes. readBindings fills keys_ on
 * enable and on each settings change; update forms a target of -1, 0 or 1 per axis, and drive
 * steps value_ towards it and writes the result. written_ remembers that an axis was written and
 * still has to be released.
 */
#include "screens/KeyBindings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/ExtraSettings.h"

namespace {

constexpr const char* kAxes[2] = {"Horizontal", "Vertical"};
constexpr float kSensitivity = 3.f, kGravity = 3.f;

}  // namespace

void KeyBindings::readBindings() {
    for (int i = 0; i < ExtraSettings::kActionCount; ++i) {
        const auto action = static_cast<ExtraSettings::Action>(i);
        const bs::KeyCode key = ExtraSettings::binding(action);
        keys_[i] = key == ExtraSettings::standardBinding(action) ? bs::KeyCode::None : key;
    }
}

bool KeyBindings::held(int action) const {
    const bs::KeyCode key = keys_[action];
    return key != bs::KeyCode::None && bs::Input::getKey(key);
}

void KeyBindings::onEnable() {
    ExtraSettings::changed.subscribe(this, &KeyBindings::readBindings);
    readBindings();
}

// With a delta of 0.1 s and target 1, 0 becomes 0.3, and so does -0.6, because a reversal starts
// from 0. A negative or non-finite delta counts as 0.
float KeyBindings::smooth(float current, float target, float delta) {
    if (!std::isfinite(delta) || delta < 0.f) delta = 0.f;
    if (!std::isfinite(current)) current = 0.f;
    if (target != 0.f) {
        if (current * target < 0.f) current = 0.f;
        return std::clamp(current + target * kSensitivity * delta, -1.f, 1.f);
    }
    const float step = kGravity * delta;
    // A step at least as large as what is left lands on 0 instead of overshooting: 0.2 with a step
    // of 0.3 gives 0.
    return std::abs(current) <= step ? 0.f : current - std::copysign(step, current);
}

void KeyBindings::drive(int axis, float target, float delta) {
    const float next = smooth(value_[axis], target, delta);
    // The frame that reaches 0 still writes below; the next one writes 0 again and clears
    // written_, and later frames at rest write nothing.
    if (next == 0.f && value_[axis] == 0.f) {
        if (written_[axis]) {
            bs::Input::setVirtualAxis(kAxes[axis], 0.f);
            written_[axis] = false;
        }
        return;
    }
    value_[axis] = next;
    bs::Input::setVirtualAxis(kAxes[axis], next);
    written_[axis] = true;
}

void KeyBindings::update() {
    using A = ExtraSettings::Action;
    const float delta = bs::Time::unscaledDeltaTime();
    const auto on = [this](A a) { return held(static_cast<int>(a)) ? 1.f : 0.f; };
    // Opposite keys held together cancel to 0, which lets the axis fall back to rest.
    const float h = on(A::Right) - on(A::Left);
    const float v = on(A::Up) - on(A::Down);
    drive(0, h, delta);
    drive(1, v, delta);
}

void KeyBindings::onDisable() {
    ExtraSettings::changed.unsubscribe(this, &KeyBindings::readBindings);
    // Without this, a key held at the moment of disabling would leave its axis deflected.
    for (int axis = 0; axis < 2; ++axis) {
        if (written_[axis]) bs::Input::setVirtualAxis(kAxes[axis], 0.f);
        written_[axis] = false;
        value_[axis] = 0.f;
    }
}
