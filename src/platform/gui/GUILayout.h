#pragma once

#include <initializer_list>

#include "platform/core/math.h"
#include "platform/gui/GuiContent.h"
#include "platform/gui/GuiLayoutOption.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"

namespace bs {

// Immediate-mode widgets placed by an automatic layout: entries flow top to bottom (left to right inside
// a horizontal group) in the current area, window or scroll view, or in the whole screen. Each entry
// takes its natural size (text plus padding) unless options say otherwise; spare room goes evenly to
// the entries that stretch (styles decide by default: buttons and labels stretch, toggles do not), and
// entries are separated by their styles' margins. The places come from the previous pass's solved layout,
// so a changed layout settles one pass later.
class GUILayout {
public:
    using Options = std::initializer_list<GuiLayoutOption>;

    static bool button(const GuiContent& content, Options options = {});
    static bool button(const GuiContent& content, const GuiStyle& style, Options options = {});
    static void label(const GuiContent& content, Options options = {});
    static void label(const GuiContent& content, const GuiStyle& style, Options options = {});
    static void box(const GuiContent& content, Options options = {});
    static void box(const GuiContent& content, const GuiStyle& style, Options options = {});
    static bool toggle(bool value, const GuiContent& content, Options options = {});
    static bool toggle(bool value, const GuiContent& content, const GuiStyle& style, Options options = {});

    // Fixed room along the group's direction, and room that takes a share of whatever is left.
    static void space(float pixels);
    static void flexibleSpace();

    // A styled group draws the style's background behind its entries and keeps its padding inside.
    static void beginHorizontal(Options options = {});
    static void beginHorizontal(const GuiStyle& style, Options options = {});
    static void endHorizontal();
    static void beginVertical(Options options = {});
    static void beginVertical(const GuiStyle& style, Options options = {});
    static void endVertical();

    // A clipped view that scrolls its entries (wheel and scroll bars). Returns the scroll offset shown in
    // this pass: keep it and pass it back. Passing a different offset scrolls there.
    static Vec2 beginScrollView(Vec2 scrollPosition, Options options = {});
    static Vec2 beginScrollView(Vec2 scrollPosition, const GuiStyle& style, Options options = {});
    static void endScrollView();

    // A fixed rectangle of the current space with its own layout inside (clipped to it).
    static void beginArea(const GuiRect& rect);
    static void beginArea(const GuiRect& rect, const GuiContent& content, const GuiStyle& style);
    static void endArea();

    // The last entry's rectangle in the current space.
    static GuiRect lastRect();

    static GuiLayoutOption width(float pixels) { return {GuiLayoutOption::Type::Width, pixels}; }
    static GuiLayoutOption height(float pixels) { return {GuiLayoutOption::Type::Height, pixels}; }
    static GuiLayoutOption minWidth(float pixels) { return {GuiLayoutOption::Type::MinWidth, pixels}; }
    static GuiLayoutOption maxWidth(float pixels) { return {GuiLayoutOption::Type::MaxWidth, pixels}; }
    static GuiLayoutOption minHeight(float pixels) { return {GuiLayoutOption::Type::MinHeight, pixels}; }
    static GuiLayoutOption maxHeight(float pixels) { return {GuiLayoutOption::Type::MaxHeight, pixels}; }
    static GuiLayoutOption expandWidth(bool expand) {
        return {GuiLayoutOption::Type::ExpandWidth, expand ? 1.f : 0.f};
    }
    static GuiLayoutOption expandHeight(bool expand) {
        return {GuiLayoutOption::Type::ExpandHeight, expand ? 1.f : 0.f};
    }
};

}  // namespace bs
