/*
 * Gives keys, mouse buttons and joystick buttons fixed integer codes, and holds the same codes a
 * second time beside their text names. The enum is what code passes around, while the EnumNames
 * specialization lists the name and number pairs for looking at the type as data. The codes are
 * sparse, running from 0 to 339 with gaps, so kKeyCodeCount is a bound for the codes and not the
 * number of keys. Nothing ties the two lists together, so a key added, removed or renumbered in
 * one has to be changed in the other.
 */
#pragma once

#include "platform/core/Fields.h"

namespace bs {

// Keyboard keys, numbered as the usual engine key codes (letters and symbols by their ASCII code, the
// back-quote key is 96), so content and settings written for those codes keep their meaning.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    // Only the first name of a run carries a number and the rest count up from it, so Alpha9 is
    // 57. A name inserted into the middle of a run would shift those after it.
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
    // This run ends at 339, which makes kKeyCodeCount 340; a higher code added here needs that
    // constant raised too.
    JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
};

// One past the highest key code.
constexpr int kKeyCodeCount = 340;

// The numbers are written out and not taken from the enumerators, so the compiler does not notice
// a pair that disagrees with the enum. For example, F12 is 293 here because F1 is 282 there and
// eleven names follow it.
template <>
struct EnumNames<KeyCode> {
    static constexpr EnumName list[] = {
        {"None", 0}, {"Backspace", 8}, {"Tab", 9}, {"Return", 13}, {"Pause", 19}, {"Escape", 27},
        {"Space", 32}, {"Quote", 39}, {"Comma", 44}, {"Minus", 45}, {"Period", 46}, {"Slash", 47},
        {"Alpha0", 48}, {"Alpha1", 49}, {"Alpha2", 50}, {"Alpha3", 51}, {"Alpha4", 52}, {"Alpha5", 53},
        {"Alpha6", 54}, {"Alpha7", 55}, {"Alpha8", 56}, {"Alpha9", 57}, {"Semicolon", 59}, {"Equals", 61},
        {"LeftBracket", 91}, {"Backslash", 92}, {"RightBracket", 93}, {"BackQuote", 96},
        {"A", 97}, {"B", 98}, {"C", 99}, {"D", 100}, {"E", 101}, {"F", 102}, {"G", 103}, {"H", 104},
        {"I", 105}, {"J", 106}, {"K", 107}, {"L", 108}, {"M", 109}, {"N", 110}, {"O", 111}, {"P", 112},
        {"Q", 113}, {"R", 114}, {"S", 115}, {"T", 116}, {"U", 117}, {"V", 118}, {"W", 119}, {"X", 120},
        {"Y", 121}, {"Z", 122}, {"Delete", 127},
        {"Keypad0", 256}, {"Keypad1", 257}, {"Keypad2", 258}, {"Keypad3", 259}, {"Keypad4", 260},
        {"Keypad5", 261}, {"Keypad6", 262}, {"Keypad7", 263}, {"Keypad8", 264}, {"Keypad9", 265},
        {"KeypadEnter", 271}, {"UpArrow", 273}, {"DownArrow", 274}, {"RightArrow", 275}, {"LeftArrow", 276},
        {"Insert", 277}, {"Home", 278}, {"End", 279}, {"PageUp", 280}, {"PageDown", 281},
        {"F1", 282}, {"F2", 283}, {"F3", 284}, {"F4", 285}, {"F5", 286}, {"F6", 287}, {"F7", 288},
        {"F8", 289}, {"F9", 290}, {"F10", 291}, {"F11", 292}, {"F12", 293},
        {"RightShift", 303}, {"LeftShift", 304}, {"RightControl", 305}, {"LeftControl", 306},
        {"RightAlt", 307}, {"LeftAlt", 308}, {"Mouse0", 323}, {"Mouse1", 324}, {"Mouse2", 325},
        {"JoystickButton0", 330}, {"JoystickButton1", 331}, {"JoystickButton2", 332}, {"JoystickButton3", 333},
        {"JoystickButton4", 334}, {"JoystickButton5", 335}, {"JoystickButton6", 336}, {"JoystickButton7", 337},
        {"JoystickButton8", 338}, {"JoystickButton9", 339},
    };
};

}  // namespace bs
