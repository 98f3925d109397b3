/*
 * Loads the font of a GUI context and bakes its glyphs into the ImGui atlas. The constructor reads
 * the file, has tablesLookSound() check its structure, and adds it to the atlas; a failure at any
 * of these steps leaves font_ null and leads to the built-in font. The file's bytes stay in data_,
 * which has to outlive the atlas's use of them.
 */
#include "platform/gui/GuiFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <imgui.h>

#include "platform/core/Log.h"

namespace bs {

namespace {

// Latin (with Latin-1 and Extended-A), Cyrillic (with its supplement and extensions), general
// punctuation, currency signs and the replacement character.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0400, 0x052F, 0x2000, 0x206F, 0x20A0,
                                0x20BF, 0x2DE0, 0x2DFF, 0xA640, 0xA69F, 0xFFFD, 0xFFFD, 0};

// Reads up to four bytes, most significant first: 00 01 00 00 gives 0x00010000. The caller checks
// the bounds. Without the unsigned cast, a signed char of 0x80 or more would fill the higher bits
// with ones.
std::uint32_t bigEndian(const std::vector<char>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

// stb_truetype trusts the file (it reads past the end of a damaged one), so the table directory and the
// tables it needs are checked before the bytes reach it.
bool GuiFont::tablesLookSound(const std::vector<char>& d) {
    // The header takes 12 bytes, and the upper limit keeps the later cast of the size to int
    // exact.
    if (d.size() < 12 || d.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const std::uint32_t version = bigEndian(d, 0, 4);
    if (version != 0x00010000u && version != 0x74727565u /* true */) return false;
    const std::size_t tables = bigEndian(d, 4, 2);
    if (tables == 0 || 12 + 16 * tables > d.size()) return false;
    struct Need {
        const char* tag;
        std::uint32_t minLength;
        bool found;
    };
    Need needs[] = {{"cmap", 4, false}, {"head", 54, false}, {"hhea", 36, false}, {"hmtx", 4, false},
                    {"maxp", 6, false}, {"loca", 2, false},  {"glyf", 1, false}};
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t at = 12 + 16 * i;
        // The sum needs 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the
        // check.
        const std::uint64_t offset = bigEndian(d, at + 8, 4), length = bigEndian(d, at + 12, 4);
        if (offset + length > d.size()) return false;
        // A needed table that is too short counts as absent; if a tag occurs twice, the later
        // entry decides.
        for (Need& n : needs)
            if (std::memcmp(d.data() + at, n.tag, 4) == 0) n.found = length >= n.minLength;
    }
    return std::all_of(std::begin(needs), std::end(needs), [](const Need& n) { return n.found; });
}

GuiFont::GuiFont(ImFontAtlas* atlas, const std::string& path, float pixelSize) {
    const float size = std::clamp(pixelSize, 6.f, 128.f);
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (tablesLookSound(data_)) {
            ImFontConfig config;
            // The bytes belong to data_; an owning atlas would free them itself.
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = 2;
            config.OversampleV = 1;
            font_ = atlas->AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), size, &config,
                                                kGlyphRanges);
            if (font_ && !atlas->Build()) {
                // Drops the failed font before data_ is emptied and the built-in one is added.
                atlas->Clear();
                font_ = nullptr;
            }
        }
    }
    fromFile_ = font_ != nullptr;
    if (!font_) {
        data_.clear();
        Log::warning("GuiContext: cannot use the font \"" + path + "\"; using the built-in font");
        font_ = atlas->AddFontDefault();
        atlas->Build();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Makes the atlas produce its RGBA pixels now; the local results are not needed.
    atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
}

bool GuiFont::hasGlyph(char32_t c) const {
    // A 16-bit ImWchar would cut U+1F600 down to 0xF600 and look up a different character.
    if (c > 0xFFFF) return false;
    return font_->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

}  // namespace bs
