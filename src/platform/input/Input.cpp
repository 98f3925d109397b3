/*
 * Gathers keys, a pointer, touches, gamepad sticks and acceleration into one shared state and
 * answers queries from it. Setters for keys, pointer button and touches store the held state at
 * once but only mark presses and releases as pending; beginFrame turns those marks into flags that
 * last until its next call. It therefore has to run once per frame, before the queries of that
 * frame. Axis queries combine the smoothed or raw keyboard value with the stick and any virtual
 * axis, unless an override replaces them all. Nothing here locks, so callers on several threads
 * must take turns.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/core/Log.h"

namespace bs {
namespace {

// Units per second: at 3, a held key brings an axis from 0 to 1 in a third of a second.
constexpr float kSensitivity = 3.f;
constexpr float kGravity = 3.f;
constexpr float kGamepadDeadZone = 0.19f;

// The pending flags collect changes between frames; down and up are what the current frame
// reports. Keeping both pairs lets a press and a release in the same interval survive.
struct KeyState {
    bool held = false;
    bool pendingDown = false;
    bool pendingUp = false;
    bool down = false;
    bool up = false;
};

struct KeyboardAxis {
    const char* name;
    KeyCode negative[2];
    KeyCode positive[2];
    GamepadAxis stick;
    float smoothed = 0;
};

struct TouchState {
    long long id = 0;
    Vec2 position{0.f};
    bool held = false, pendingDown = false, pendingUp = false;
};

struct InputState {
    std::array<KeyState, kKeyCodeCount> keys{};
    std::array<KeyboardAxis, 2> axes{{
        {"Horizontal",
         {KeyCode::LeftArrow, KeyCode::A},
         {KeyCode::RightArrow, KeyCode::D},
         GamepadAxis::LeftStickX},
        {"Vertical",
         {KeyCode::DownArrow, KeyCode::S},
         {KeyCode::UpArrow, KeyCode::W},
         GamepadAxis::LeftStickY},
    }};
    float gamepad[2] = {0, 0};
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    std::map<std::string, float, std::less<>> overrides;
    std::map<std::string, float, std::less<>> virtualAxes;
    std::set<std::string, std::less<>> reportedUnknown;
    Vec2 pointer{0};
    bool pointerHeld = false, pointerPendingDown = false, pointerPendingUp = false;
    bool pointerDown = false, pointerUp = false;
    Vec3 acceleration{0};
    std::vector<TouchState> touchStates;
    std::vector<Input::Touch> touches;
};

InputState& st() {
    static InputState s;
    return s;
}

// Null for key code 0 and for codes outside the table, which callers treat as a key that is never
// held.
KeyState* keyState(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeyCodeCount) return nullptr;
    return &st().keys[static_cast<std::size_t>(k)];
}

// Opposite keys held together cancel to 0; two keys for the same direction still count as 1.
float rawKeyboard(const KeyboardAxis& a) {
    const bool neg = Input::getKey(a.negative[0]) || Input::getKey(a.negative[1]);
    const bool pos = Input::getKey(a.positive[0]) || Input::getKey(a.positive[1]);
    return (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
}

// Infinity and NaN become 0, so a bad value can't enter the stored axes.
float axisRange(float v) {
    return std::isfinite(v) ? math::clamp(v, -1.f, 1.f) : 0.f;
}

float deadZone(float v) {
    const float m = std::abs(v);
    if (m < kGamepadDeadZone) return 0.f;
    return std::copysign(std::min((m - kGamepadDeadZone) / (1.f - kGamepadDeadZone), 1.f), v);
}

KeyboardAxis* findAxis(std::string_view name) {
    for (auto& a : st().axes)
        if (name == a.name) return &a;
    return nullptr;
}

// Compares by size and keeps the sign, so -0.8 beats 0.5; on a tie the first argument wins.
float strongest(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

float axisValue(std::string_view name, bool raw) {
    InputState& s = st();
    // An override wins even when it is 0, and it also answers for names that no axis has.
    if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
    const auto virt = s.virtualAxes.find(name);
    const KeyboardAxis* a = findAxis(name);
    if (!a && virt == s.virtualAxes.end()) {
        // insert reports whether the name is new, so an unknown axis queried every frame logs a
        // single error.
        if (s.reportedUnknown.insert(std::string(name)).second)
            Log::error("Input axis " + std::string(name) + " is not set up");
        return 0.f;
    }
    float v = 0.f;
    if (a) {
        // Raw affects only the keyboard part; stick and virtual values are never smoothed here.
        v = raw ? rawKeyboard(*a) : a->smoothed;
        v = strongest(v, deadZone(s.gamepad[static_cast<int>(a->stick)]));
    }
    if (virt != s.virtualAxes.end()) v = strongest(v, virt->second);
    return math::clamp(v, -1.f, 1.f);
}

}  // namespace

float Input::getAxis(std::string_view name) {
    return axisValue(name, false);
}
float Input::getAxisRaw(std::string_view name) {
    return axisValue(name, true);
}

void Input::setAxisOverride(std::string_view name, float value) {
    st().overrides.insert_or_assign(std::string(name), axisRange(value));
}
void Input::clearAxisOverride(std::string_view name) {
    if (auto it = st().overrides.find(name); it != st().overrides.end()) st().overrides.erase(it);
}
void Input::clearAxisOverrides() {
    st().overrides.clear();
}

void Input::setVirtualAxis(std::string_view name, float value) {
    st().virtualAxes.insert_or_assign(std::string(name), axisRange(value));
}
void Input::clearVirtualAxis(std::string_view name) {
    if (auto it = st().virtualAxes.find(name); it != st().virtualAxes.end()) st().virtualAxes.erase(it);
}

void Input::setKey(KeyCode key, bool down) {
    KeyState* k = keyState(key);
    // Repeated calls with the same state stop here, so a key that auto-repeats gives one press
    // only.
    if (!k || k->held == down) return;
    k->held = down;
    if (down)
        k->pendingDown = true;
    else
        k->pendingUp = true;
}

bool Input::getKey(KeyCode key) {
    const KeyState* k = keyState(key);
    // A press and release between two frames still counts as held for the frame that reports it.
    return k && (k->held || k->down);
}
bool Input::getKeyDown(KeyCode key) {
    const KeyState* k = keyState(key);
    return k && k->down;
}
bool Input::getKeyUp(KeyCode key) {
    const KeyState* k = keyState(key);
    return k && k->up;
}

void Input::setGamepadAxis(GamepadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    if (i < 0 || i > 1) return;
    st().gamepad[i] = axisRange(value);
}
float Input::gamepadAxis(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    return (i < 0 || i > 1) ? 0.f : st().gamepad[i];
}

void Input::setPointerPosition(Vec2 p) {
    if (std::isfinite(p.x) && std::isfinite(p.y)) st().pointer = p;
}
void Input::setPointerDown(bool down) {
    InputState& s = st();
    if (s.pointerHeld == down) return;
    s.pointerHeld = down;
    if (down)
        s.pointerPendingDown = true;
    else
        s.pointerPendingUp = true;
}
Vec2 Input::pointerPosition() {
    return st().pointer;
}
// Follows the setter directly, without waiting for beginFrame; a press and release between two
// frames shows in pointerPressed and pointerReleased, not here.
bool Input::pointerHeld() {
    return st().pointerHeld;
}
bool Input::pointerPressed() {
    return st().pointerDown;
}
bool Input::pointerReleased() {
    return st().pointerUp;
}

void Input::setTouch(long long id, Vec2 p, bool down) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    InputState& s = st();
    auto it = std::find_if(s.touchStates.begin(), s.touchStates.end(), [id](const TouchState& t) { return t.id == id; });
    if (it == s.touchStates.end()) {
        if (!down) return;
        // More fingers than a hand has are noise.
        if (s.touchStates.size() >= 10) return;
        // Added as not held, so that the check below sees a change and marks the press.
        s.touchStates.push_back({id, p, false, false, false});
        it = s.touchStates.end() - 1;
    }
    it->position = p;
    if (down && !it->held) it->pendingDown = true;
    if (!down && it->held) it->pendingUp = true;
    it->held = down;
}

const std::vector<Input::Touch>& Input::touches() {
    return st().touches;
}

Vec3 Input::acceleration() {
    return st().acceleration;
}
void Input::setAcceleration(Vec3 a) {
    st().acceleration = a;
}

// Keys must be latched before the axes are updated, because rawKeyboard goes through getKey, which
// also reads the down flag.
void Input::beginFrame(float realDelta) {
    InputState& s = st();
    for (KeyState& k : s.keys) {
        k.down = k.pendingDown;
        k.up = k.pendingUp;
        k.pendingDown = k.pendingUp = false;
    }
    s.pointerDown = s.pointerPendingDown;
    s.pointerUp = s.pointerPendingUp;
    s.pointerPendingDown = s.pointerPendingUp = false;

    s.touches.clear();
    for (TouchState& t : s.touchStates) {
        // A tap that began and ended since the last frame is reported once, with both flags set.
        if (t.held || t.pendingDown || t.pendingUp) s.touches.push_back({t.id, t.position, t.pendingDown, t.pendingUp});
        t.pendingDown = t.pendingUp = false;
    }
    // Lifted touches go only after they were copied to the list, so their release is seen for one
    // frame.
    s.touchStates.erase(std::remove_if(s.touchStates.begin(), s.touchStates.end(),
                                       [](const TouchState& t) { return !t.held; }),
                        s.touchStates.end());

    const float dt = std::max(realDelta, 0.f);
    for (KeyboardAxis& a : s.axes) {
        const float target = rawKeyboard(a);
        if (target != 0.f) {
            // Reversing direction starts from 0: at 0.6 with target -1 and a step of 0.1 s, the
            // value becomes -0.3, not 0.3.
            if (a.smoothed * target < 0.f) a.smoothed = 0.f;
            a.smoothed = math::moveTowards(a.smoothed, target, kSensitivity * dt);
        } else {
            a.smoothed = math::moveTowards(a.smoothed, 0.f, kGravity * dt);
        }
    }
}

// Also drops overrides, virtual axes and the names already reported, so an unknown axis logs
// again.
void Input::reset() {
    st() = InputState{};
}

}  // namespace bs
