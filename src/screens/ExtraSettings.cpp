/*
 * Reads and writes the player's palette, interface scale and steering keys in the settings store.
 * No value is cached: getters read the store and correct what they find, while setters store a
 * corrected or checked value, save, and then raise changed, so listeners read the new state. Key
 * bindings pass the same two tests, bindable() and reservedForOtherAction(), when read and when
 * set.
 */
#include "screens/ExtraSettings.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

bs::Event<> ExtraSettings::changed;

namespace {

// This table and the two below are indexed by Action, so their order must follow the enum. The
// names are also part of the storage keys: renaming one would lose the bindings stored under it.
constexpr const char* kActionNames[ExtraSettings::kActionCount] = {"Up", "Down", "Left", "Right"};
constexpr bs::KeyCode kStandard[ExtraSettings::kActionCount] = {bs::KeyCode::W, bs::KeyCode::S, bs::KeyCode::A,
                                                                bs::KeyCode::D};
// The arrows steer whatever is bound, so each belongs to its own direction only.
constexpr bs::KeyCode kArrows[ExtraSettings::kActionCount] = {bs::KeyCode::UpArrow, bs::KeyCode::DownArrow,
                                                              bs::KeyCode::LeftArrow, bs::KeyCode::RightArrow};

// Null for a code without a name, which bindable() uses to reject unknown codes.
const char* enumName(bs::KeyCode key) {
    for (const bs::EnumName& e : bs::EnumNames<bs::KeyCode>::list)
        if (e.value == static_cast<int>(key)) return e.name;
    return nullptr;
}

std::size_t index(ExtraSettings::Action a) {
    return static_cast<std::size_t>(a);
}

}  // namespace

int ExtraSettings::palette() {
    const int p = bs::Settings::getInt(kPaletteKey, 0);
    return p <= 0 ? 0 : 1;
}

void ExtraSettings::setPalette(int p) {
    bs::Settings::setInt(kPaletteKey, p <= 0 ? 0 : 1);
    bs::Settings::save();
    changed.raise();
}

float ExtraSettings::clampUiScale(float scale) {
    // Without this a NaN would come out as kUiScaleMin, because fmax returns its other operand.
    if (!std::isfinite(scale)) return 1.f;
    const float c = std::fmin(std::fmax(scale, kUiScaleMin), kUiScaleMax);
    // Snaps to the nearest step: 0.97 is 9.7 steps, rounds to 10 and gives 1.0. The limits lie on
    // steps themselves (8 and 12), so rounding after the clamp stays in range.
    return std::round(c / kUiScaleStep) * kUiScaleStep;
}

float ExtraSettings::uiScale() {
    return clampUiScale(bs::Settings::getFloat(kUiScaleKey, 1.f));
}

void ExtraSettings::setUiScale(float scale) {
    bs::Settings::setFloat(kUiScaleKey, clampUiScale(scale));
    bs::Settings::save();
    changed.raise();
}

std::string ExtraSettings::bindingKey(Action action) {
    return std::string("KeyBinding.") + kActionNames[index(action)];
}

bs::KeyCode ExtraSettings::standardBinding(Action action) {
    return kStandard[index(action)];
}

bool ExtraSettings::bindable(bs::KeyCode key) {
    const int k = static_cast<int>(key);
    // Drops zero and negative codes, the mouse buttons and everything numbered above Mouse0.
    if (k <= 0 || k >= static_cast<int>(bs::KeyCode::Mouse0) || !enumName(key)) return false;
    // Escape is the back key and F11 switches the window to full screen.
    return key != bs::KeyCode::Escape && key != bs::KeyCode::F11;
}

bool ExtraSettings::reservedForOtherAction(Action action, bs::KeyCode key) {
    for (int i = 0; i < kActionCount; ++i) {
        if (i == static_cast<int>(action)) continue;
        // For Up, S and DownArrow are refused because they belong to Down, while W and UpArrow
        // pass.
        if (key == kArrows[i] || key == kStandard[i]) return true;
    }
    return false;
}

bs::KeyCode ExtraSettings::binding(Action action) {
    const std::string k = bindingKey(action);
    // Tells an action that was never bound from a bad entry, so only the latter logs a warning.
    if (!bs::Settings::hasKey(k)) return standardBinding(action);
    const auto key = static_cast<bs::KeyCode>(bs::Settings::getInt(k, 0));
    if (!bindable(key) || reservedForOtherAction(action, key)) {
        bs::Log::warning(k + " holds no key that can steer; the standard key is used");
        return standardBinding(action);
    }
    return key;
}

bool ExtraSettings::setBinding(Action action, bs::KeyCode key) {
    if (!bindable(key) || reservedForOtherAction(action, key)) return false;
    // Read before anything is written, since the swap hands this key to the other action.
    const bs::KeyCode old = binding(action);
    for (int i = 0; i < kActionCount; ++i) {
        const auto other = static_cast<Action>(i);
        if (other == action || binding(other) != key) continue;
        if (reservedForOtherAction(other, old))
            bs::Settings::deleteKey(bindingKey(other));
        else
            bs::Settings::setInt(bindingKey(other), static_cast<int>(old));
    }
    bs::Settings::setInt(bindingKey(action), static_cast<int>(key));
    bs::Settings::save();
    changed.raise();
    return true;
}

std::string ExtraSettings::keyLabel(bs::KeyCode key) {
    const int k = static_cast<int>(key);
    // Letter codes are compared as lowercase ASCII, so 'w' becomes "W".
    if (k >= 'a' && k <= 'z') return std::string(1, static_cast<char>(k - 'a' + 'A'));
    if (k >= '0' && k <= '9') return std::string(1, static_cast<char>(k));
    if (k >= static_cast<int>(bs::KeyCode::Keypad0) && k <= static_cast<int>(bs::KeyCode::Keypad9))
        return "Num " + std::to_string(k - static_cast<int>(bs::KeyCode::Keypad0));
    const char* n = enumName(key);
    return n ? n : "?";
}
