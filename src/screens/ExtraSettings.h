#pragma once

#include <array>
#include <string>

#include "platform/core/Event.h"
#include "platform/input/KeyCode.h"

// The player's own choices beyond the standard game, kept in the settings store. Every reader clamps what
// it finds to a sound value, so a damaged or hand-edited entry never reaches the screen as it stands.
class ExtraSettings {
public:
    // 0: the standard health bar colours; 1: a palette told apart without red and green.
    static constexpr const char* kPaletteKey = "HealthBarPalette";
    static constexpr const char* kUiScaleKey = "UiScale";
    static constexpr float kUiScaleMin = 0.8f;
    static constexpr float kUiScaleMax = 1.2f;
    static constexpr float kUiScaleStep = 0.1f;

    enum class Action { Up = 0, Down = 1, Left = 2, Right = 3 };
    static constexpr int kActionCount = 4;

    static int palette();
    static void setPalette(int palette);

    // The multiplier of every canvas's scale: within [kUiScaleMin, kUiScaleMax], on a step of kUiScaleStep.
    static float uiScale();
    static void setUiScale(float scale);
    static float clampUiScale(float scale);

    static std::string bindingKey(Action action);
    // The key bound to the action; the standard one (W, S, A, D) when nothing sound is stored.
    static bs::KeyCode binding(Action action);
    static bs::KeyCode standardBinding(Action action);
    // Binds the key; a key bound to another action changes places with this one's old key. False (and
    // nothing stored) for a key that cannot be bound.
    static bool setBinding(Action action, bs::KeyCode key);
    static bool bindable(bs::KeyCode key);
    // The key that drives the action in the standard controls and so cannot serve any other action.
    static bool reservedForOtherAction(Action action, bs::KeyCode key);
    // A short name to show on a button: "W", "7", "Space", "Num 4".
    static std::string keyLabel(bs::KeyCode key);

    // Raised after any of these settings changes.
    static bs::Event<> changed;
};
