#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bs {

// A texture handle of the renderer (0 = none). The GUI only passes it through to the draw data.
using GuiTextureId = std::uintptr_t;

// What a widget shows: a text, an optional picture drawn left of the text, and a tooltip.
struct GuiContent {
    std::string text;
    GuiTextureId image = 0;
    std::string tooltip;

    GuiContent() = default;
    GuiContent(const char* t) : text(t ? t : "") {}
    GuiContent(const std::string& t) : text(t) {}
    GuiContent(std::string_view t) : text(t) {}
    GuiContent(std::string t, GuiTextureId picture, std::string tip = {})
        : text(std::move(t)), image(picture), tooltip(std::move(tip)) {}
    GuiContent(std::string t, std::string tip) : text(std::move(t)), tooltip(std::move(tip)) {}

    static GuiContent picture(GuiTextureId id, std::string tip = {}) {
        return GuiContent({}, id, std::move(tip));
    }
};

}  // namespace bs
