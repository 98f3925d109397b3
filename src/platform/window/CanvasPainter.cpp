#include "platform/window/CanvasPainter.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiContext.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

constexpr float kBakedFontSize = 48.f;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

ImU32 toImColor(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(alpha, 0.f, 1.f)));
}

// Switches to a context for a scope and back.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* c) : before_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
    ~ContextScope() { ImGui::SetCurrentContext(before_); }

private:
    ImGuiContext* before_;
};

}  // namespace

struct CanvasPainter::Impl {
    ImGuiContext* context = nullptr;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    GuiContext* uploadedFor = nullptr;
    GLuint guiFontTexture = 0;

    ImFont* loadFont(const char* file) {
        ImGuiIO& io = ImGui::GetIO();
        const std::string path = std::string(kFontDir) + file;
        if (!std::filesystem::exists(path)) return nullptr;
        static ImVector<ImWchar> ranges;
        if (ranges.empty()) {
            ImFontGlyphRangesBuilder b;
            b.AddRanges(io.Fonts->GetGlyphRangesDefault());
            b.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
            b.BuildRanges(&ranges);
        }
        return io.Fonts->AddFontFromFileTTF(path.c_str(), kBakedFontSize, nullptr, ranges.Data);
    }

    // Pictures are not loaded from files: a few names draw as shapes, "Star", "Circle" or "Knob", and any
    // other picture as a softly rounded panel; no picture is a plain rectangle.
    static void drawShape(ImDrawList& dl, const std::string& sprite, ImVec2 lo, ImVec2 hi, ImU32 col) {
        const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        const float r = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
        if (sprite == "Circle" || sprite == "Knob") {
            dl.AddCircleFilled(c, r, col, 48);
        } else if (sprite == "Star") {
            ImVec2 outer[5], inner[5];
            for (int i = 0; i < 5; ++i) {
                const float a = -math::kPi * 0.5f + static_cast<float>(i) * 2.f * math::kPi / 5.f;
                const float b = a + math::kPi / 5.f;
                outer[i] = ImVec2(c.x + r * std::cos(a), c.y + r * std::sin(a));
                inner[i] = ImVec2(c.x + 0.45f * r * std::cos(b), c.y + 0.45f * r * std::sin(b));
            }
            dl.AddConvexPolyFilled(inner, 5, col);
            for (int i = 0; i < 5; ++i) dl.AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], col);
        } else if (!sprite.empty()) {
            dl.AddRectFilled(lo, hi, col, std::min(6.f, r * 0.5f));
        } else {
            dl.AddRectFilled(lo, hi, col);
        }
    }

    void drawImage(ImDrawList& dl, const Image& image, ImVec2 lo, ImVec2 hi, float alpha) {
        const ImU32 col = toImColor(image.color, alpha);
        if (image.imageType != Image::ImageType::Filled) {
            drawShape(dl, image.sprite, lo, hi, col);
            return;
        }
        const float f = image.fillAmount();
        if (f <= 0.f) return;
        switch (image.fillMethod) {
            case Image::FillMethod::Horizontal:
                if (image.fillOrigin == 1) lo.x = hi.x - (hi.x - lo.x) * f;
                else hi.x = lo.x + (hi.x - lo.x) * f;
                dl.AddRectFilled(lo, hi, col);
                break;
            case Image::FillMethod::Vertical:
                // Origin 0 is the bottom; screen y grows downwards here.
                if (image.fillOrigin == 1) hi.y = lo.y + (hi.y - lo.y) * f;
                else lo.y = hi.y - (hi.y - lo.y) * f;
                dl.AddRectFilled(lo, hi, col);
                break;
            case Image::FillMethod::Radial360: {
                const ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
                const float r = std::hypot(hi.x - lo.x, hi.y - lo.y) * 0.5f;
                const float start = -math::kPi * 0.5f;
                const float sweep = 2.f * math::kPi * f * (image.fillClockwise ? 1.f : -1.f);
                dl.PushClipRect(lo, hi, true);
                dl.PathLineTo(c);
                dl.PathArcTo(c, r, start, start + sweep, 48);
                dl.PathFillConvex(col);
                dl.PopClipRect();
                break;
            }
        }
    }

    void drawText(ImDrawList& dl, const Text& text, const RectTransform& rt, ImVec2 lo, ImVec2 hi, float alpha) {
        if (text.text.empty()) return;
        const bool wantBold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
        ImFont* font = wantBold && bold ? bold : (regular ? regular : ImGui::GetFont());
        const float units = rt.rect().height;
        const float scale = units > 0.f ? (hi.y - lo.y) / units : 1.f;
        const float size = static_cast<float>(text.fontSize) * scale;
        if (size < 1.f) return;
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.f, text.text.c_str());
        const int anchor = static_cast<int>(text.alignment);
        const int column = anchor % 3, row = anchor / 3;
        ImVec2 p(lo.x, lo.y);
        if (column == 1) p.x = (lo.x + hi.x - extent.x) * 0.5f;
        if (column == 2) p.x = hi.x - extent.x;
        if (row == 1) p.y = (lo.y + hi.y - extent.y) * 0.5f;
        if (row == 2) p.y = hi.y - extent.y;
        const float shadow = std::max(1.f, size * 0.05f);
        dl.AddText(font, size, ImVec2(p.x + shadow, p.y + shadow), toImColor({0, 0, 0, 1}, alpha * 0.35f),
                   text.text.c_str());
        dl.AddText(font, size, p, toImColor(text.color, alpha), text.text.c_str());
    }
};

CanvasPainter::CanvasPainter() : impl_(std::make_unique<Impl>()) {
    ImGuiContext* before = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    impl_->regular = impl_->loadFont("DejaVuSans.ttf");
    impl_->bold = impl_->loadFont("DejaVuSans-Bold.ttf");
    if (!impl_->regular) {
        Log::warning("canvas: DejaVu fonts not found; using the built-in font");
        impl_->regular = io.Fonts->AddFontDefault();
    }
    const bool ok = ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui::SetCurrentContext(before);
    if (!ok) throw std::runtime_error("Dear ImGui's OpenGL3 backend did not start");
}

CanvasPainter::~CanvasPainter() {
    if (impl_->guiFontTexture) glDeleteTextures(1, &impl_->guiFontTexture);
    {
        ContextScope scope(impl_->context);
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGuiContext* before = ImGui::GetCurrentContext();
    ImGui::DestroyContext(impl_->context);
    if (before != impl_->context) ImGui::SetCurrentContext(before);
}

void CanvasPainter::drawCanvas(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return;
    ContextScope scope(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    io.DeltaTime = 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    const float h = static_cast<float>(screenHeight);
    for (Graphic* g : Ui::graphicsInDrawOrder()) {
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const float alpha = g->effectiveAlpha();
        if (alpha <= 0.f) continue;
        const UiRect r = rt->screenRect();
        if (r.width <= 0.f || r.height <= 0.f) continue;
        // The canvas counts y from the bottom, ImGui from the top.
        const ImVec2 lo(r.x, h - r.yMax()), hi(r.xMax(), h - r.y);
        if (auto* text = dynamic_cast<Text*>(g)) impl_->drawText(dl, *text, *rt, lo, hi, alpha);
        else if (auto* image = dynamic_cast<Image*>(g)) impl_->drawImage(dl, *image, lo, hi, alpha);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void CanvasPainter::prepareGui(GuiContext& gui) {
    if (impl_->uploadedFor != &gui) {
        const GuiContext::FontAtlas atlas = gui.fontAtlas();
        if (!atlas.rgba || atlas.width <= 0 || atlas.height <= 0) return;
        if (!impl_->guiFontTexture) glGenTextures(1, &impl_->guiFontTexture);
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, impl_->guiFontTexture);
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
    if (!data || data->CmdListsCount == 0) return;
    ContextScope scope(impl_->context);
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace bs
