/*
 * Tests the context beneath the GUI calls: its font and text measuring, the draw data it hands to
 * a renderer, and the rules for opening and closing passes. GUI calls go to the context whose pass
 * is open, which lets two contexts take turns. The fixture's gui serves most tests, while the font
 * fallback test builds a new context for each font file. Draw data is read back through Dear
 * ImGui's own types.
 */
#include "platform/gui/GuiContext.h"

#include <filesystem>
#include <fstream>

#include <imgui.h>

#include "platform/gui/GuiFixture.h"

namespace bs::test {
namespace {

class GuiContextTest : public GuiFixture {};

TEST_F(GuiContextTest, BakesLatinAndCyrillicFromDejaVu) {
    if (!std::filesystem::exists(GuiContext::kDefaultFontPath))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_TRUE(gui.fontLoaded());
    for (char32_t c : std::u32string(U"AzЖжЁё—…")) EXPECT_TRUE(gui.hasGlyph(c)) << static_cast<unsigned>(c);
    // A character outside the baked ranges, which shows that hasGlyph() can also say no.
    EXPECT_FALSE(gui.hasGlyph(U'漢'));
    const GuiContext::FontAtlas atlas = gui.fontAtlas();
    ASSERT_NE(atlas.rgba, nullptr);
    EXPECT_GT(atlas.width, 0);
    EXPECT_GT(atlas.height, 0);
}

TEST_F(GuiContextTest, TextSizeScalesWithTheFontSizeAndWraps) {
    const Vec2 small = gui.textSize("Hello world", 16);
    const Vec2 big = gui.textSize("Hello world", 32);
    EXPECT_FLOAT_EQ(small.y, 16);
    // Roughly double, with a tolerance of one pixel for the width.
    EXPECT_NEAR(big.x, 2 * small.x, 1.0);
    EXPECT_FLOAT_EQ(gui.textSize("two\nlines", 20).y, 40);
    // At 0.7 of its full width the text no longer fits on one line and breaks at the space, giving
    // two lines: 2 * 16 = 32.
    const Vec2 wrapped = gui.textSize("Hello world", 16, small.x * 0.7f);
    EXPECT_FLOAT_EQ(wrapped.y, 32);
    EXPECT_LE(wrapped.x, small.x * 0.7f);
}

// One font file to try; contents is written byte for byte, and name appears in the failure
// messages.
struct FontFileCase {
    const char* name;
    std::string contents;  // empty: the file does not exist
};

TEST_F(GuiContextTest, AnUnusableFontFileFallsBackToTheBuiltInFont) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bs_gui_font_test";
    std::filesystem::create_directories(dir);
    // The binary entries give their length explicitly. They begin with a zero byte, so without it
    // the string would end up empty, which stands for a missing file.
    std::vector<FontFileCase> cases = {
        {"missing file", ""},
        {"not a font", "this is plain text, not a TrueType file"},
        {"truncated TrueType header", std::string("\0\1\0\0\0\1", 6)},
        {"TrueType tag with garbage tables", std::string("\0\1\0\0", 4) + std::string(64, '\x7f')},
    };
    if (std::filesystem::exists(GuiContext::kDefaultFontPath)) {
        std::ifstream real(GuiContext::kDefaultFontPath, std::ios::binary);
        // The first 16 KiB of the real font: a genuine header whose file ends early.
        std::string head(16 * 1024, '\0');
        real.read(head.data(), static_cast<std::streamsize>(head.size()));
        cases.push_back({"real font cut short", head});
    }
    for (const FontFileCase& c : cases) {
        const std::filesystem::path file = dir / "font.ttf";
        // Removed before each case, so the missing file case cannot find one left by an earlier
        // run.
        std::filesystem::remove(file);
        // The stream is a temporary and closes at the end of the statement, so the file is fully
        // written before the context opens it.
        if (!c.contents.empty()) std::ofstream(file, std::ios::binary) << c.contents;
        GuiContext fallback(GuiContext::Options{file.string(), 32});
        EXPECT_FALSE(fallback.fontLoaded()) << c.name;
        EXPECT_GT(fallback.textSize("Latin", 16).x, 0) << c.name;
        // Cyrillic is absent from the built-in font, so this confirms that the fallback is the one
        // in use.
        EXPECT_FALSE(fallback.hasGlyph(U'Ж')) << c.name;
        fallback.beginPass(200, 100, 0.016f);
        GUI::button({0, 0, 100, 30}, "still draws");
        fallback.endPass();
        EXPECT_NE(fallback.findWidget("still draws"), nullptr) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(GuiContextTest, DrawDataHoldsWhatThePassDrew) {
    // There is nothing to draw until a pass has ended.
    EXPECT_EQ(gui.drawData(), nullptr);
    pass([] {
        GUI::box({0, 0, 100, 100}, "box");
        GUI::button({0, 120, 100, 30}, "button");
    });
    auto* data = static_cast<ImDrawData*>(gui.drawData());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->Valid);
    EXPECT_GT(data->TotalVtxCount, 0);
    EXPECT_EQ(data->DisplaySize.x, kWidth);
    EXPECT_EQ(data->DisplaySize.y, kHeight);

    pass([] {});
    // The data is replaced by each pass and not added to, so an empty pass leaves no vertices from
    // the one before. The pointer is fetched again for the same reason.
    EXPECT_EQ(static_cast<ImDrawData*>(gui.drawData())->TotalVtxCount, 0);
}

TEST_F(GuiContextTest, FontTextureIdReachesTheDrawCommands) {
    // Set before the pass, because the draw commands checked below are recorded during it.
    gui.setFontTextureId(77);
    pass([] { GUI::label({0, 0, 200, 40}, "text"); });
    auto* data = static_cast<ImDrawData*>(gui.drawData());
    ASSERT_NE(data, nullptr);
    ASSERT_GT(data->CmdListsCount, 0);
    bool found = false;
    // One command that draws something with this texture is enough; commands without elements are
    // passed over.
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            found = found || (cmd.ElemCount > 0 && cmd.TextureId == reinterpret_cast<ImTextureID>(77));
    EXPECT_TRUE(found);
}

TEST_F(GuiContextTest, PassMisuseIsReportedWithoutBreakingLaterPasses) {
    // First misuse: no pass is open. The second is the beginPass() below inside a running pass,
    // and those two make up the expected count. The zero and negative frame times add no report.
    gui.endPass();
    gui.beginPass(100, 100, 0.f);
    gui.beginPass(100, 100, -1.f);
    EXPECT_EQ(GuiContext::current(), &gui);
    // One endPass() is enough, since the nested beginPass() did not open a second level.
    gui.endPass();
    EXPECT_EQ(GuiContext::current(), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    pass([] { GUI::button({0, 0, 10, 10}, "ok"); }, 0, 0);
    EXPECT_NE(gui.findWidget("ok"), nullptr);
}

TEST_F(GuiContextTest, TwoContextsTakeTurns) {
    GuiContext other;
    // Two rounds, so that each context also starts a pass after the other has finished one.
    for (int i = 0; i < 2; ++i) {
        pass([] { GUI::button({0, 0, 10, 10}, "mine"); });
        other.beginPass(100, 100, 0.016f);
        GUI::button({0, 0, 10, 10}, "theirs");
        other.endPass();
    }
    EXPECT_NE(gui.findWidget("mine"), nullptr);
    EXPECT_EQ(gui.findWidget("theirs"), nullptr);
    EXPECT_NE(other.findWidget("theirs"), nullptr);
}

TEST_F(GuiContextTest, AWidgetNeedsOnePassOfHistoryBeforeItCanBePressed) {
    bool clicked = false;
    // Accumulates over the passes, with the button call first so that it is drawn each time.
    auto draw = [&] { clicked = GUI::button({0, 0, 100, 100}, "new") || clicked; };
    gui.setPointer({50, 50}, true);
    pass(draw);
    gui.setPointer({50, 50}, false);
    pass(draw);
    EXPECT_FALSE(clicked) << "a press in the very first pass finds no window to hover";
    // The same press and release as before, but now the widget is known from earlier passes, so
    // the click counts.
    gui.setPointer({50, 50}, true);
    pass(draw);
    gui.setPointer({50, 50}, false);
    pass(draw);
    EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace bs::test
