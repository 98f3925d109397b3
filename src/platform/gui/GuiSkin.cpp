#include "platform/gui/GuiSkin.h"

#include <cctype>
#include <string>

#include "platform/core/Log.h"

namespace bs {

namespace {

// The casts are needed because std::tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

GuiStyleState state(Color background, Color text) {
    GuiStyleState s;
    s.background.color = background;
    s.textColor = text;
    return s;
}

const Color kText{0.92f, 0.92f, 0.92f, 1};
const Color kTextBright{1, 1, 1, 1};

}  // namespace

GuiSkin::GuiSkin()
    : box("box"),
      button("button"),
      label("label"),
      toggle("toggle"),
      window("window"),
      textField("textfield"),
      scrollView("scrollview") {
    box.normal = state({0.08f, 0.08f, 0.09f, 0.72f}, kText);
    box.alignment = TextAnchor::UpperCenter;
    box.padding = {4, 4, 4, 4};
    box.margin = {4, 4, 4, 4};

    button.normal = state({0.26f, 0.27f, 0.29f, 0.92f}, kText);
    button.hover = state({0.36f, 0.37f, 0.40f, 0.95f}, kTextBright);
    button.active = state({0.18f, 0.19f, 0.21f, 1}, kTextBright);
    button.onNormal = state({0.22f, 0.42f, 0.70f, 0.95f}, kTextBright);
    button.onHover = state({0.28f, 0.50f, 0.80f, 0.95f}, kTextBright);
    button.onActive = state({0.16f, 0.34f, 0.60f, 1}, kTextBright);
    button.alignment = TextAnchor::MiddleCenter;
    button.padding = {6, 6, 3, 3};
    button.margin = {4, 4, 4, 4};
    button.stretchWidth = true;

    label.normal = state({0, 0, 0, 0}, kText);
    label.hover = label.normal;
    label.alignment = TextAnchor::UpperLeft;
    label.padding = {2, 2, 3, 3};
    label.margin = {4, 4, 4, 4};
    label.wordWrap = true;
    label.stretchWidth = true;

    // Must come after the button is complete, since it copies it as it stands. The copy also takes
    // the name "button", so without the next line a lookup of "toggle" would not find this style.
    toggle = button;
    toggle.name = "toggle";
    toggle.alignment = TextAnchor::MiddleLeft;
    toggle.stretchWidth = false;

    window.normal = state({0.11f, 0.11f, 0.12f, 0.93f}, kText);
    window.onNormal = state({0.13f, 0.13f, 0.15f, 0.96f}, kTextBright);
    window.alignment = TextAnchor::UpperCenter;
    // The top value of 26 is also the height of the title strip, which GuiState::window draws the
    // title into and makes draggable by default.
    window.padding = {8, 8, 26, 8};
    window.stretchWidth = true;
    window.stretchHeight = true;

    textField.normal = state({0.05f, 0.05f, 0.06f, 0.95f}, kTextBright);
    textField.hover = state({0.08f, 0.08f, 0.09f, 0.95f}, kTextBright);
    textField.alignment = TextAnchor::MiddleLeft;
    textField.padding = {4, 4, 3, 3};
    textField.margin = {4, 4, 4, 4};
    textField.stretchWidth = true;

    scrollView.normal = state({0, 0, 0, 0}, kText);
    scrollView.stretchWidth = true;
    scrollView.stretchHeight = true;
}

GuiStyle* GuiSkin::findStyle(std::string_view name) {
    // The cast is sound because this overload is called on a non-const skin, whose styles may be
    // changed.
    return const_cast<GuiStyle*>(static_cast<const GuiSkin*>(this)->findStyle(name));
}

const GuiStyle* GuiSkin::findStyle(std::string_view name) const {
    // Built-in styles come first, so a custom style with one of their names is not reached. A
    // pointer to a custom style becomes invalid when customStyles reallocates.
    for (const GuiStyle* s : {&box, &button, &label, &toggle, &window, &textField, &scrollView})
        if (sameName(s->name, name)) return s;
    for (const GuiStyle& s : customStyles)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

const GuiStyle& GuiSkin::getStyle(std::string_view name) const {
    if (const GuiStyle* s = findStyle(name)) return *s;
    Log::error("GuiSkin: no style named \"" + std::string(name) + "\"");
    // Built on the first miss and shared by all later ones, so the returned reference stays valid
    // after the call. The reddish text makes the widget stand out.
    static const GuiStyle missing = [] {
        GuiStyle s("missing");
        s.normal.textColor = {1, 0.3f, 0.3f, 1};
        return s;
    }();
    return missing;
}

}  // namespace bs
