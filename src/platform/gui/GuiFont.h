#pragma once

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace bs {

// The one font of a GUI context, baked into the context's atlas: Latin and Cyrillic from a TrueType
// file, or ImGui's built-in font (Latin only) when the file is missing or damaged.
class GuiFont {
public:
    GuiFont(ImFontAtlas* atlas, const std::string& path, float pixelSize);
    GuiFont(const GuiFont&) = delete;
    GuiFont& operator=(const GuiFont&) = delete;

    ImFont* font() const { return font_; }
    bool fromFile() const { return fromFile_; }
    bool hasGlyph(char32_t codePoint) const;

    // Whether `data` is a single TrueType font whose needed tables all lie inside it.
    static bool tablesLookSound(const std::vector<char>& data);

private:
    ImFont* font_ = nullptr;
    std::vector<char> data_;  // the atlas reads the file's bytes from here
    bool fromFile_ = false;
};

}  // namespace bs
