/*
 * Places widgets automatically by asking the current GuiState for a rectangle and then drawing the
 * widget in it. Overloads without a style pick one from the state's skin and hand over to the
 * styled overload, or straight to the state for scroll views. Groups, scroll views and areas are
 * opened and closed by separate calls, so the state carries the nesting between them and callers
 * must pair each begin with its end. With no state, calls do nothing and return their input or an
 * empty result.
 */
#include "platform/gui/GUILayout.h"

#include <span>

#include "platform/gui/GuiState.h"

namespace bs {

namespace {

// The span only refers to the initializer list's array, which lives no longer than the caller's
// expression. Code that receives it must copy any option it wants to keep.
std::span<const GuiLayoutOption> view(GUILayout::Options o) {
    return {o.begin(), o.size()};
}

}  // namespace

bool GUILayout::button(const GuiContent& content, Options options) {
    GuiState* s = GuiState::forCall("GUILayout.Button");
    // The styled overload fetches the state again under the same call name, so one button without
    // a style makes two forCall() calls.
    return s && button(content, s->skin.button, options);
}

bool GUILayout::button(const GuiContent& content, const GuiStyle& style, Options options) {
    GuiState* s = GuiState::forCall("GUILayout.Button");
    // layoutItem() runs first, as its result is the rectangle argument. It must run once for each
    // widget with the same content and style that are drawn, so that the reserved place fits what
    // appears in it.
    return s && s->button(s->layoutItem(content, style, view(options)), content, style);
}

void GUILayout::label(const GuiContent& content, Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.Label")) label(content, s->skin.label, options);
}

void GUILayout::label(const GuiContent& content, const GuiStyle& style, Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.Label"))
        s->box(GuiWidgetKind::Label, s->layoutItem(content, style, view(options)), content, style);
}

void GUILayout::box(const GuiContent& content, Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.Box")) box(content, s->skin.box, options);
}

void GUILayout::box(const GuiContent& content, const GuiStyle& style, Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.Box"))
        s->box(GuiWidgetKind::Box, s->layoutItem(content, style, view(options)), content, style);
}

bool GUILayout::toggle(bool value, const GuiContent& content, Options options) {
    GuiState* s = GuiState::forCall("GUILayout.Toggle");
    // The toggle is not laid out here; the styled overload does that, so the entry is reserved
    // just once.
    return s ? toggle(value, content, s->skin.toggle, options) : value;
}

bool GUILayout::toggle(bool value, const GuiContent& content, const GuiStyle& style, Options options) {
    GuiState* s = GuiState::forCall("GUILayout.Toggle");
    return s ? s->toggle(s->layoutItem(content, style, view(options)), value, content, style) : value;
}

void GUILayout::space(float pixels) {
    if (GuiState* s = GuiState::forCall("GUILayout.Space")) s->layoutSpace(pixels, false);
}

void GUILayout::flexibleSpace() {
    // The size is 0 because the true flag marks this space as flexible, whereas space() passes its
    // pixels with false.
    if (GuiState* s = GuiState::forCall("GUILayout.FlexibleSpace")) s->layoutSpace(0, true);
}

void GUILayout::beginHorizontal(Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.BeginHorizontal"))
        s->beginGroup(true, nullptr, view(options));
}

void GUILayout::beginHorizontal(const GuiStyle& style, Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.BeginHorizontal"))
        s->beginGroup(true, &style, view(options));
}

void GUILayout::endHorizontal() {
    // Passes the same direction flag as beginHorizontal(), so the state is told which kind of
    // group the caller means to close.
    if (GuiState* s = GuiState::forCall("GUILayout.EndHorizontal")) s->endGroup(true);
}

void GUILayout::beginVertical(Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.BeginVertical"))
        s->beginGroup(false, nullptr, view(options));
}

void GUILayout::beginVertical(const GuiStyle& style, Options options) {
    if (GuiState* s = GuiState::forCall("GUILayout.BeginVertical"))
        s->beginGroup(false, &style, view(options));
}

void GUILayout::endVertical() {
    if (GuiState* s = GuiState::forCall("GUILayout.EndVertical")) s->endGroup(false);
}

Vec2 GUILayout::beginScrollView(Vec2 scrollPosition, Options options) {
    GuiState* s = GuiState::forCall("GUILayout.BeginScrollView");
    // Without a state the offset comes back unchanged, so a caller that stores the result keeps
    // its scroll position.
    return s ? s->beginScrollView(scrollPosition, s->skin.scrollView, view(options)) : scrollPosition;
}

Vec2 GUILayout::beginScrollView(Vec2 scrollPosition, const GuiStyle& style, Options options) {
    GuiState* s = GuiState::forCall("GUILayout.BeginScrollView");
    return s ? s->beginScrollView(scrollPosition, style, view(options)) : scrollPosition;
}

void GUILayout::endScrollView() {
    if (GuiState* s = GuiState::forCall("GUILayout.EndScrollView")) s->endScrollView();
}

void GUILayout::beginArea(const GuiRect& rect) {
    // Null content and style mark an area with nothing of its own to draw; the other overload
    // passes pointers to the caller's objects, valid for the duration of the call.
    if (GuiState* s = GuiState::forCall("GUILayout.BeginArea")) s->beginArea(rect, nullptr, nullptr);
}

void GUILayout::beginArea(const GuiRect& rect, const GuiContent& content, const GuiStyle& style) {
    if (GuiState* s = GuiState::forCall("GUILayout.BeginArea")) s->beginArea(rect, &content, &style);
}

void GUILayout::endArea() {
    if (GuiState* s = GuiState::forCall("GUILayout.EndArea")) s->endArea();
}

// Refers to the entry placed most recently, so read it directly after the widget concerned, before
// another entry is added.
GuiRect GUILayout::lastRect() {
    return GuiState::current() ? GuiState::current()->lastRect() : GuiRect{};
}

}  // namespace bs
