/*
 * Passes widget calls on to the current GuiState, which holds the skin, tints and tooltip they
 * share. Widgets, measurements and tint setters fetch it through forCall() with the name of the
 * call, while plain reads use current(). Either pointer may be null, and then each method falls
 * back to a neutral result. Overloads without a style read it from the state's skin at the moment
 * of the call, so a skin change affects the widgets that follow it.
 */
#include "platform/gui/GUI.h"

#include "platform/gui/GuiState.h"

namespace bs {

namespace {

// Built on first use and shared by all callers that have no current state; changes made to it last
// until the program ends.
GuiSkin& fallbackSkin() {
    static GuiSkin skin;
    return skin;
}

}  // namespace

void GUI::box(const GuiRect& rect, const GuiContent& content) {
    if (GuiState* s = GuiState::forCall("GUI.Box")) s->box(GuiWidgetKind::Box, rect, content, s->skin.box);
}

void GUI::box(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    if (GuiState* s = GuiState::forCall("GUI.Box")) s->box(GuiWidgetKind::Box, rect, content, style);
}

bool GUI::button(const GuiRect& rect, const GuiContent& content) {
    GuiState* s = GuiState::forCall("GUI.Button");
    // The null test must come first, since the skin is read from the same pointer.
    return s && s->button(rect, content, s->skin.button);
}

bool GUI::button(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    GuiState* s = GuiState::forCall("GUI.Button");
    return s && s->button(rect, content, style);
}

void GUI::label(const GuiRect& rect, const GuiContent& content) {
    if (GuiState* s = GuiState::forCall("GUI.Label"))
        s->box(GuiWidgetKind::Label, rect, content, s->skin.label);
}

void GUI::label(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    if (GuiState* s = GuiState::forCall("GUI.Label")) s->box(GuiWidgetKind::Label, rect, content, style);
}

bool GUI::toggle(const GuiRect& rect, bool value, const GuiContent& content) {
    GuiState* s = GuiState::forCall("GUI.Toggle");
    // Handing back the given value lets callers write v = toggle(rect, v, ...) without losing
    // their setting when there is no state.
    return s ? s->toggle(rect, value, content, s->skin.toggle) : value;
}

bool GUI::toggle(const GuiRect& rect, bool value, const GuiContent& content, const GuiStyle& style) {
    GuiState* s = GuiState::forCall("GUI.Toggle");
    return s ? s->toggle(rect, value, content, style) : value;
}

GuiRect GUI::window(int id, const GuiRect& rect, const WindowFunction& draw, const GuiContent& title) {
    GuiState* s = GuiState::forCall("GUI.Window");
    // Returning the given rectangle keeps a caller's stored window position unchanged when nothing
    // was drawn.
    return s ? s->window(id, rect, draw, title, s->skin.window) : rect;
}

GuiRect GUI::window(int id, const GuiRect& rect, const WindowFunction& draw, const GuiContent& title,
                    const GuiStyle& style) {
    GuiState* s = GuiState::forCall("GUI.Window");
    return s ? s->window(id, rect, draw, title, style) : rect;
}

void GUI::dragWindow(const GuiRect& area) {
    // Passes the address of the caller's rectangle, which is only sure to exist during this call;
    // the overload without an area passes null instead.
    if (GuiState* s = GuiState::forCall("GUI.DragWindow")) s->dragWindow(&area);
}

void GUI::dragWindow() {
    if (GuiState* s = GuiState::forCall("GUI.DragWindow")) s->dragWindow(nullptr);
}

Color GUI::color() {
    // Without a state this is Color{}, opaque white, which as a multiplier changes nothing.
    return GuiState::current() ? GuiState::current()->color : Color{};
}
void GUI::setColor(const Color& c) {
    if (GuiState* s = GuiState::forCall("GUI.color")) s->color = c;
}
Color GUI::contentColor() {
    return GuiState::current() ? GuiState::current()->contentColor : Color{};
}
void GUI::setContentColor(const Color& c) {
    if (GuiState* s = GuiState::forCall("GUI.contentColor")) s->contentColor = c;
}
Color GUI::backgroundColor() {
    return GuiState::current() ? GuiState::current()->backgroundColor : Color{};
}
void GUI::setBackgroundColor(const Color& c) {
    if (GuiState* s = GuiState::forCall("GUI.backgroundColor")) s->backgroundColor = c;
}

// Returns a reference to the live skin, so edits through it reach later widgets that use the
// skin's styles.
GuiSkin& GUI::skin() {
    return GuiState::current() ? GuiState::current()->skin : fallbackSkin();
}

void GUI::setSkin(const GuiSkin& skin) {
    // Assigns over whichever skin skin() finds. With no current state that is the fallback, so the
    // change does not reach the skin of any GuiState.
    GUI::skin() = skin;
}

std::string GUI::tooltip() {
    return GuiState::current() ? GuiState::current()->tooltip : std::string{};
}

Vec2 GUI::calcSize(const GuiStyle& style, const GuiContent& content) {
    // Measuring needs a state as well; without one the size is zero, so do not cache a result
    // obtained that way.
    GuiState* s = GuiState::forCall("GUIStyle.CalcSize");
    return s ? s->calcSize(style, content) : Vec2(0, 0);
}

float GUI::calcHeight(const GuiStyle& style, const GuiContent& content, float width) {
    GuiState* s = GuiState::forCall("GUIStyle.CalcHeight");
    return s ? s->calcHeight(style, content, width) : 0.f;
}

Vec2 GUI::screenSize() {
    return GuiState::current() ? GuiState::current()->screenSize() : Vec2(0, 0);
}

}  // namespace bs
