/*
 * Turns the canvas graphics into Dear ImGui draw lists and renders them with GL. One pass() is a
 * whole ImGui frame in a private context: drawGraphics() walks the graphics, skips those with
 * nothing to show and hands the rest to drawText() or drawImage(), which add to one background
 * draw list that is rendered at the end. Sprite textures are uploaded on first use and kept until
 * the painter is destroyed. Each pass sets screenHeight before drawing, because toIm() needs it to
 * flip y. The GUI's draw data comes from another context but goes through the same backend, and
 * the canvases above the GUI are painted after it.
 */
#include "platform/window/CanvasPainter.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiContext.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GuiPictures.h"
#include "platform/ui/Image.h"
#include "platform/ui/NineSlice.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// Glyphs are baked at two sizes; each text draws from the smallest baked size at least as big as it
// (the larger one above that), so small labels stay crisp and headings stay smooth.
constexpr float kSmallBake = 26.f;
constexpr float kLargeBake = 64.f;

ImU32 toImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.f, 1.f)));
}

// ImGui's texture handle is pointer-sized here and a GL name is 32 bits, so the value is widened
// first; radialFill() does the reverse for the font atlas.
ImTextureID texId(GLuint t) {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(t));
}

// Switches to a context for a scope and back.
class ContextScope {
public:
    // The initialiser runs before the body, so the old context is remembered before it is
    // replaced. It may be null, and is then restored as null.
    explicit ContextScope(ImGuiContext* c) : before_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
    ~ContextScope() { ImGui::SetCurrentContext(before_); }

private:
    ImGuiContext* before_;
};

// Transparent pixels take the colour of their opaque neighbours, so linear filtering at the edge of
// a shape blends towards the shape's colour rather than towards black.
void bleedEdges(std::vector<std::uint8_t>& rgba, int w, int h) {
    // Each pass carries colour one pixel further out, so two passes give a rim two pixels wide.
    // Alpha is never written, so the picture's visible shape stays the same.
    for (int pass = 0; pass < 2; ++pass) {
        // Results go into a copy while neighbours are read from the old pixels; writing in place
        // would let colour run along the scan direction within one pass.
        std::vector<std::uint8_t> next = rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &next[(static_cast<std::size_t>(y) * w + x) * 4];
                if (rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::uint8_t* q = &rgba[(static_cast<std::size_t>(ny) * w + nx) * 4];
                        // A fully transparent black neighbour has no colour to give yet. A
                        // transparent one that already has a colour counts, which is how the
                        // second pass builds on the first; opaque black counts too.
                        if (q[3] == 0 && !(q[0] | q[1] | q[2])) continue;
                        for (int i = 0; i < 3; ++i) sum[i] += q[i];
                        ++n;
                    }
                // With no coloured neighbour the pixel stays as it was. Opaque neighbours
                // (255,0,0) and (0,0,255) give (127,0,127), as the division truncates.
                if (n)
                    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(sum[i] / n);
            }
        rgba.swap(next);
    }
}

}  // namespace

struct CanvasPainter::Impl {
    ImGuiContext* context = nullptr;
    // [bold][large]
    ImFont* fonts[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    // The GUI whose atlas is in guiFontTexture; compared by address only and never dereferenced.
    GuiContext* uploadedFor = nullptr;
    GLuint guiFontTexture = 0;
    struct Texture {
        // 0 marks a name that was looked up without finding a sprite.
        GLuint id = 0;
        std::shared_ptr<const Sprite> sprite;
    };
    // Keyed by sprite name. Map nodes do not move, so the pointers texture() returns stay valid
    // while further sprites are added.
    std::map<std::string, Texture, std::less<>> textures;
    // Pictures made for the immediate-mode GUI; they live as long as the painter.
    std::vector<GLuint> guiPictures;

    // Takes tightly packed RGBA, four bytes a pixel, and works on a copy, so the caller's pixels
    // are unchanged. The caller owns the returned texture. The previous 2D binding is put back
    // because uploads can happen in the middle of other drawing.
    GLuint upload(const std::uint8_t* pixels, int w, int h, bool mipmaps) {
        std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        bleedEdges(rgba, w, h);
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Unpack settings are global GL state; a row length left over from another upload would
        // make GL read the rows at the wrong stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
            // A nine-sliced edge is squeezed along one axis only; anisotropic filtering keeps the other
            // axis sharp instead of blurring the whole piece down to a smaller mip level.
            if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
                // The driver's limit is asked for and capped at 8; 1 means no anisotropy.
                GLfloat most = 1.f;
                glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(most, 8.f));
            }
        }
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        return id;
    }
    // Height in pixels of the pass being drawn.
    float screenHeight = 0.f;

    // Adds a font to the current context's atlas, so the painter's context must be current and no
    // frame may have started yet. Returns null when the file is absent, which leaves the choice of
    // a fallback to the constructor and fontFor().
    ImFont* loadFont(const char* file, float size) {
        ImGuiIO& io = ImGui::GetIO();
        const std::string path = std::string(kFontDir) + file;
        if (!std::filesystem::exists(path)) return nullptr;
        // ImGui keeps the pointer to the ranges rather than a copy until the atlas is built, so
        // they have to outlive this call. Being static, they are also built once and shared by all
        // four fonts.
        static ImVector<ImWchar> ranges;
        if (ranges.empty()) {
            ImFontGlyphRangesBuilder b;
            b.AddRanges(io.Fonts->GetGlyphRangesDefault());
            b.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
            // Arrows, stars and the ellipsis some labels use.
            static const ImWchar extra[] = {0x2013, 0x2026, 0x2190, 0x2193, 0x2605, 0x2606, 0};
            b.AddRanges(extra);
            b.BuildRanges(&ranges);
        }
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        return io.Fonts->AddFontFromFileTTF(path.c_str(), size, &cfg, ranges.Data);
    }

    ImFont* fontFor(const Text& text, float size) const {
        const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
        // The small bake is stretched by up to 15%: 26 × 1.15 = 29.9, so a 29 pixel text uses it
        // and a 30 pixel text takes the large one.
        const int large = size > kSmallBake * 1.15f ? 1 : 0;
        if (ImFont* f = fonts[bold ? 1 : 0][large]) return f;
        // A missing bold face falls back to the regular one of the same bake, then to ImGui's
        // current font, so the result is usable even when only the built-in font was loaded.
        if (ImFont* f = fonts[0][large]) return f;
        return ImGui::GetFont();
    }

    // The GL texture of a sprite, uploaded on first use; null when the sprite has no picture.
    const Texture* texture(const std::string& name) {
        if (name.empty()) return nullptr;
        if (auto it = textures.find(name); it != textures.end()) return it->second.id ? &it->second : nullptr;
        // The entry is made before the lookup, so a name without a sprite is remembered with id 0
        // and not searched for again during the painter's life.
        Texture& t = textures[name];
        t.sprite = SpriteLibrary::find(name);
        if (!t.sprite) return nullptr;
        t.id = upload(t.sprite->rgba.data(), t.sprite->width, t.sprite->height, true);
        return &t;
    }

    // Canvas y grows upwards, ImGui's downwards.
    ImVec2 toIm(Vec2 p) const { return ImVec2(p.x, screenHeight - p.y); }

    // A rectangle of the screen with texture coordinates (v from the bottom of the picture).
    void quad(ImDrawList& dl, GLuint tex, const UiRect& r, const UiRect& uv, ImU32 col) {
        // AddImage wants the top left corner first, which is yMax in canvas terms. The stored
        // pictures have their first row at the top, so v is flipped as well: a uv rectangle
        // covering the lower half (y 0, height 0.5) becomes v 0.5 to 1.
        dl.AddImage(texId(tex), toIm({r.x, r.yMax()}), toIm({r.xMax(), r.y}), ImVec2(uv.x, 1.f - uv.yMax()),
                    ImVec2(uv.xMax(), 1.f - uv.y), col);
    }

    // Procedural looks for the names that have no picture: "Star", "Circle" or "Knob"; any other name
    // draws a softly rounded panel; no name a plain rectangle.
    void drawShape(ImDrawList& dl, const std::string& sprite, const UiRect& rect, ImU32 col) {
        const ImVec2 lo = toIm({rect.x, rect.yMax()}), hi = toIm({rect.xMax(), rect.y});
        const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        // Half of the shorter side, so round shapes fit inside the rectangle and are centred in
        // it.
        const float r = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
        if (sprite == "Circle" || sprite == "Knob") {
            dl.AddCircleFilled(c, r, col, 48);
        } else if (sprite == "Star") {
            ImVec2 outer[5], inner[5];
            for (int i = 0; i < 5; ++i) {
                // ImGui's y points down, so -90 degrees is the upper tip. Tips are 72 degrees
                // apart and each inner corner follows its tip by 36 degrees.
                const float a = -math::kPi * 0.5f + static_cast<float>(i) * 2.f * math::kPi / 5.f;
                const float b = a + math::kPi / 5.f;
                outer[i] = ImVec2(c.x + r * std::cos(a), c.y + r * std::sin(a));
                inner[i] = ImVec2(c.x + 0.45f * r * std::cos(b), c.y + 0.45f * r * std::sin(b));
            }
            // A star is concave and cannot go through the convex fill whole, so it is drawn as the
            // inner pentagon plus one triangle per tip. (i + 4) % 5 is the inner corner before tip
            // i, wrapping from 0 to 4.
            dl.AddConvexPolyFilled(inner, 5, col);
            for (int i = 0; i < 5; ++i) dl.AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], col);
        } else if (!sprite.empty()) {
            // The rounding is a quarter of the shorter side, at most 6 pixels: a panel 16 pixels
            // high gets 4.
            dl.AddRectFilled(lo, hi, col, std::min(6.f, r * 0.5f));
        } else {
            dl.AddRectFilled(lo, hi, col);
        }
    }

    // The share of a rectangle a filled image shows, for the straight fills.
    static bool straightFill(const Image& image, UiRect& r, UiRect& uv) {
        const float f = image.fillAmount();
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            if (image.fillOrigin == 1) {
                // The start has to move before the width shrinks, since it uses the full width. At
                // x 0, width 200 and fill 0.25, origin 1 gives x 150 and width 50.
                r.x += r.width * (1.f - f);
                uv.x += uv.width * (1.f - f);
            }
            r.width *= f;
            uv.width *= f;
            return true;
        }
        if (image.fillMethod == Image::FillMethod::Vertical) {
            // Origin 0 is the bottom, 1 the top.
            if (image.fillOrigin == 1) {
                r.y += r.height * (1.f - f);
                uv.y += uv.height * (1.f - f);
            }
            r.height *= f;
            uv.height *= f;
            return true;
        }
        return false;
    }

    // A radial fill: a fan from the centre, clockwise from the top (or anticlockwise), clipped to the
    // rectangle; textured when there is a picture.
    void radialFill(ImDrawList& dl, const Image& image, const UiRect& r, const Texture* tex, ImU32 col) {
        const float f = image.fillAmount();
        const Vec2 c = r.center();
        const float dir = image.fillClockwise ? -1.f : 1.f;
        const float start = math::kPi * 0.5f;
        // About 96 segments for a full turn and at least 2 for a sliver. A fill of 0.25 gives 24
        // steps, hence 25 rim points plus the centre and 24 triangles.
        const int steps = std::max(2, static_cast<int>(96.f * f));
        std::vector<Vec2> pts{c};
        for (int i = 0; i <= steps; ++i) {
            const float a = start + dir * 2.f * math::kPi * f * static_cast<float>(i) / static_cast<float>(steps);
            const Vec2 d{std::cos(a), std::sin(a)};
            // Out from the centre to the rectangle's edge.
            float t = FLT_MAX;
            // The nearer of the vertical and horizontal edges along the ray ends it. A direction
            // almost parallel to an edge skips that edge, which avoids dividing by nearly zero;
            // one of the two tests always applies to a unit vector.
            if (std::abs(d.x) > 1e-6f) t = std::min(t, r.width * 0.5f / std::abs(d.x));
            if (std::abs(d.y) > 1e-6f) t = std::min(t, r.height * 0.5f / std::abs(d.y));
            pts.push_back(c + d * t);
        }
        // Without a picture the fan samples the white pixel of the font atlas, so the vertex
        // colour alone shows.
        const GLuint id = tex ? tex->id : static_cast<GLuint>(reinterpret_cast<std::intptr_t>(ImGui::GetIO().Fonts->TexID));
        const ImVec2 whiteUv = ImGui::GetIO().Fonts->TexUvWhitePixel;
        dl.PushTextureID(texId(id));
        const int tris = static_cast<int>(pts.size()) - 2;
        dl.PrimReserve(tris * 3, static_cast<int>(pts.size()));
        // Read after PrimReserve, which may restart the vertex numbering for a large list, and
        // before PrimWriteVtx, which advances the counter.
        const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        for (const Vec2& p : pts) {
            const ImVec2 uv = tex ? ImVec2((p.x - r.x) / r.width, 1.f - (p.y - r.y) / r.height) : whiteUv;
            dl.PrimWriteVtx(toIm(p), uv, col);
        }
        // Each triangle joins the centre (base) with two neighbouring rim points. The number of
        // vertices and indices written must match what was reserved.
        for (int i = 0; i < tris; ++i) {
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
        }
        dl.PopTextureID();
    }

    // Picks the sprite, fits the rectangle to it, then chooses between fill, procedural shape,
    // nine-slice and plain quad. r is a copy, so the fitting does not affect the widget.
    void drawImage(ImDrawList& dl, const Image& image, const RectTransform& rt, UiRect r, ImU32 col) {
        const Selectable* driver = Selectable::drivingGraphic(image);
        // The sprite of the driving control's state wins over the image's own unless it is empty.
        // The reference keeps the temporary string alive to the end of the function, because name
        // may refer to it.
        const std::string& swapped = driver ? driver->stateSprite() : std::string();
        const std::string& name = swapped.empty() ? image.sprite : swapped;
        const Texture* tex = texture(name);
        UiRect uv(0.f, 0.f, 1.f, 1.f);
        if (tex && image.preserveAspect && image.imageType != Image::ImageType::Sliced) {
            const float want = static_cast<float>(tex->sprite->width) / static_cast<float>(tex->sprite->height);
            // A 200 × 100 rectangle with a square picture has ratio 2 against 1, so the width
            // becomes 100 and the rectangle moves 50 to the right; a rectangle that is too tall is
            // shortened and centred in the same way.
            if (r.width / r.height > want) {
                const float w = r.height * want;
                r = UiRect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
            } else {
                const float h = r.width / want;
                r = UiRect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
            }
        }
        // Handled before the missing-picture case, so a filled image without a picture is a plain
        // cut rectangle or fan, not one of drawShape()'s looks. The fill applies to the rectangle
        // already fitted to the aspect.
        if (image.imageType == Image::ImageType::Filled) {
            if (image.fillAmount() <= 0.f) return;
            if (image.fillMethod == Image::FillMethod::Radial360) {
                radialFill(dl, image, r, tex, col);
                return;
            }
            straightFill(image, r, uv);
            if (r.width <= 0.f || r.height <= 0.f) return;
            if (tex) quad(dl, tex->id, r, uv, col);
            else dl.AddRectFilled(toIm({r.x, r.yMax()}), toIm({r.xMax(), r.y}), col);
            return;
        }
        if (!tex) {
            drawShape(dl, name, r, col);
            return;
        }
        if (image.imageType == Image::ImageType::Sliced && tex->sprite->hasBorder()) {
            // Border pixels are canvas units at a multiplier of 1; the frame turns them into pixels.
            const float unitsToPixels = rt.frame().scale.y;
            // A zero, negative or non-finite multiplier counts as 1, since it is a divisor. With a
            // frame scale of 2 and a multiplier of 4, one border pixel covers half a screen pixel.
            const float ppu = image.pixelsPerUnitMultiplier > 0.f && std::isfinite(image.pixelsPerUnitMultiplier)
                                  ? image.pixelsPerUnitMultiplier
                                  : 1.f;
            for (const NineSlice::Piece& p :
                 NineSlice::cut(r, tex->sprite->size(), tex->sprite->border, std::abs(unitsToPixels) / ppu))
                quad(dl, tex->id, p.dest, p.uv, col);
            return;
        }
        quad(dl, tex->id, r, uv, col);
    }

    // Lays the text out in screen pixels, shrinks it if best fit asks for it, then places each
    // line by the alignment. r is the text's rectangle on screen.
    void drawText(ImDrawList& dl, const Text& text, const RectTransform& rt, const UiRect& r, const Color& color) {
        if (text.text.empty()) return;
        const float units = rt.rect().height;
        // Pixels per canvas unit: a rectangle 100 units high that covers 150 pixels gives 1.5, so
        // font size 24 is drawn at 36.
        const float scale = units > 0.f ? r.height / units : 1.f;
        // Builds the width function for one size. The font depends on the size, so a new size
        // needs a new function, or the measured widths would not match the drawn glyphs.
        auto measure = [&](float size) {
            ImFont* font = fontFor(text, size);
            return [font, size](const char* b, const char* e) {
                return font->CalcTextSizeA(size, FLT_MAX, 0.f, b, e).x;
            };
        };
        const bool wrap = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
        const float spacing = std::isfinite(text.lineSpacing) && text.lineSpacing > 0.f ? text.lineSpacing : 1.f;
        float size = static_cast<float>(text.fontSize) * scale;
        TextLayout layout = TextLayout::lay(text.text, wrap ? r.width : -1.f, size, spacing, measure(size));
        if (text.resizeTextForBestFit) {
            const float maxSize = static_cast<float>(std::max(1, text.resizeTextMaxSize)) * scale;
            // The upper bound of the clamp is kept at 1 or more, because std::clamp needs its low
            // bound to be no greater than its high one.
            const float minSize = static_cast<float>(std::clamp(text.resizeTextMinSize, 1, std::max(1, text.resizeTextMaxSize))) * scale;
            size = std::min(size, maxSize);
            // Best fit only shrinks, by 8% a step, and stops at the minimum even if the text still
            // does not fit. From 40 with a minimum of 35 it tries 40, 36.8 and 35. The layout left
            // at the end belongs to the final size.
            for (;;) {
                layout = TextLayout::lay(text.text, wrap ? r.width : -1.f, size, spacing, measure(size));
                if (layout.fits(r.size()) || size <= minSize) break;
                size = std::max(minSize, size * 0.92f);
            }
        }
        if (size < 1.f) return;
        ImFont* font = fontFor(text, size);
        const int anchor = static_cast<int>(text.alignment);
        // The alignment value is row × 3 + column, with rows from the top and columns from the
        // left: 5 is row 1, column 2, the middle right.
        const int column = anchor % 3, row = anchor / 3;
        float top = r.yMax();
        // Text taller than the rectangle makes the difference negative and sticks out equally
        // above and below.
        if (row == 1) top = r.yMax() - (r.height - layout.height) * 0.5f;
        if (row == 2) top = r.y + layout.height;
        const float shadow = std::max(1.f, size * 0.06f);
        // A shadow helps light letters over the scene; under dark letters it only blurs them.
        const bool castShadow = text.shadow && 0.299f * color.r + 0.587f * color.g + 0.114f * color.b > 0.5f;
        // The shadow's alpha follows the text's, so both fade together.
        const ImU32 shadowCol = toImColor({0.f, 0.f, 0.f, color.a * 0.35f});
        const ImU32 col = toImColor(color);
        for (const TextLayout::Line& line : layout.lines) {
            float x = r.x;
            if (column == 1) x = r.x + (r.width - line.width) * 0.5f;
            if (column == 2) x = r.xMax() - line.width;
            // line.top counts downwards from the top of the layout while canvas y grows upwards,
            // hence the subtraction.
            const ImVec2 p = toIm({x, top - line.top});
            const char* b = text.text.data() + line.begin;
            const char* e = text.text.data() + line.end;
            if (castShadow) dl.AddText(font, size, ImVec2(p.x + shadow, p.y + shadow), shadowCol, b, e);
            dl.AddText(font, size, p, col, b, e);
        }
    }

    // Draws one side of the split at Canvas::kAboveGuiOrder, judged by the order of the canvas
    // that the graphic reports. The background draw list needs no ImGui window and keeps the order
    // in which shapes are added.
    void drawGraphics(bool aboveGui) {
        ImDrawList& dl = *ImGui::GetBackgroundDrawList();
        for (Graphic* g : Ui::graphicsInDrawOrder()) {
            const Canvas* root = g->canvas();
            if (!root || (root->sortingOrder >= Canvas::kAboveGuiOrder) != aboveGui) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            const Color color = g->drawColor();
            if (color.a <= 0.f) continue;
            const UiRect r = rt->screenRect();
            // Written as a negated comparison so that NaN sizes are rejected too; the sum turns
            // non-finite if any of its parts is. The later divisions by width and height depend on
            // this check.
            if (!(r.width > 0.f && r.height > 0.f) || !std::isfinite(r.x + r.y + r.width + r.height)) continue;
            if (auto* text = dynamic_cast<Text*>(g)) drawText(dl, *text, *rt, r, color);
            else if (auto* image = dynamic_cast<Image*>(g)) drawImage(dl, *image, *rt, r, toImColor(color));
        }
    }

    // The context switch comes first, as GetIO() and the backend calls act on the current context.
    // The display size must be set before NewFrame(), and textures uploaded while drawing are
    // ready by the time the draw data is rendered at the end.
    void pass(int width, int height, bool aboveGui) {
        if (width <= 0 || height <= 0) return;
        ContextScope scope(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        // ImGui expects a positive time step; a fixed one will do, as this context only draws.
        io.DeltaTime = 1.f / 60.f;
        screenHeight = static_cast<float>(height);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        drawGraphics(aboveGui);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
};

CanvasPainter::CanvasPainter() : impl_(std::make_unique<Impl>()) {
    ImGuiContext* before = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    // CreateContext() leaves an already current context in place, so the new one is selected
    // explicitly for the font and backend setup.
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int bold = 0; bold < 2; ++bold) {
        impl_->fonts[bold][0] = impl_->loadFont(files[bold], kSmallBake);
        impl_->fonts[bold][1] = impl_->loadFont(files[bold], kLargeBake);
    }
    // Only the small regular font gets a substitute; the other gaps are covered by fontFor().
    if (!impl_->fonts[0][0]) {
        Log::warning("canvas: DejaVu fonts not found; using the built-in font");
        impl_->fonts[0][0] = io.Fonts->AddFontDefault();
    }
    const bool ok = ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui::SetCurrentContext(before);
    if (!ok) throw std::runtime_error("Dear ImGui's OpenGL3 backend did not start");
    Impl* impl = impl_.get();
    // The uploader holds a plain pointer to impl_, so it is only valid while the painter lives,
    // and the destructor clears it first. These pictures get no mipmaps and are recorded for
    // deletion.
    GuiPictures::setUploader([impl](const std::uint8_t* rgba, int w, int h) {
        const GLuint id = impl->upload(rgba, w, h, false);
        impl->guiPictures.push_back(id);
        return static_cast<std::uintptr_t>(id);
    });
}

// The GL context must still be current, because textures and backend objects are deleted here. The
// backend shuts down before its ImGui context is destroyed, since its state hangs on that context.
CanvasPainter::~CanvasPainter() {
    GuiPictures::setUploader({});
    for (GLuint id : impl_->guiPictures) glDeleteTextures(1, &id);
    if (impl_->guiFontTexture) glDeleteTextures(1, &impl_->guiFontTexture);
    for (auto& [name, t] : impl_->textures)
        if (t.id) glDeleteTextures(1, &t.id);
    {
        ContextScope scope(impl_->context);
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGuiContext* before = ImGui::GetCurrentContext();
    ImGui::DestroyContext(impl_->context);
    // If the painter's own context was current it no longer exists, so it must not be selected
    // again.
    if (before != impl_->context) ImGui::SetCurrentContext(before);
}

void CanvasPainter::drawCanvas(int screenWidth, int screenHeight) {
    impl_->pass(screenWidth, screenHeight, false);
}

void CanvasPainter::drawAboveGui(int screenWidth, int screenHeight) {
    impl_->pass(screenWidth, screenHeight, true);
}

void CanvasPainter::prepareGui(GuiContext& gui) {
    if (impl_->uploadedFor != &gui) {
        const GuiContext::FontAtlas atlas = gui.fontAtlas();
        // Returns without setting uploadedFor, so an atlas that is not ready is tried again on the
        // next call.
        if (!atlas.rgba || atlas.width <= 0 || atlas.height <= 0) return;
        if (!impl_->guiFontTexture) glGenTextures(1, &impl_->guiFontTexture);
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, impl_->guiFontTexture);
        // GL's default minifying filter expects mipmaps, and this texture has none.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.rgba);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        gui.setFontTextureId(impl_->guiFontTexture);
        impl_->uploadedFor = &gui;
    }
}

void CanvasPainter::drawGui(GuiContext& gui) {
    prepareGui(gui);
    auto* data = static_cast<ImDrawData*>(gui.drawData());
    if (data && data->CmdListsCount > 0) {
        // The backend finds its GL objects through the current context, so the painter's is
        // selected even though the draw data was built in the GUI's.
        ContextScope scope(impl_->context);
        ImGui_ImplOpenGL3_RenderDrawData(data);
    }
    // Runs even when the GUI has nothing to draw.
    drawAboveGui(Screen::width(), Screen::height());
}

}  // namespace bs
