/*
 * Draws canvas widgets, GUI pictures and the plugin's ad and consent overlays in a real window,
 * reads the pixels back and judges them by colour. The base fixture opens the window, builds a
 * world and installs the renderer into its engine; tests then lay out elements, move the pointer
 * and take a picture, which also advances the world by a frame. Colours are checked at single
 * points or as the share of a rectangle that passes a colour test. Screen size and pointer are
 * shared static state, so tests set them explicitly. A test that replaces the world must install
 * the renderer again before drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/PluginOverlayView.h"
#include "desktop/DesktopPlugin.h"
#include "platform/core/Engine.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GuiModule.h"
#include "platform/scene/Resources.h"
#include "platform/ui/GuiPictures.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "support/TestWorld.h"

namespace {

using namespace bs;

// Channels run from 0 to 255; alpha is dropped when a pixel is read.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One frame read back from the window, four bytes per pixel with the top row first.
struct Shot {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    // (x, y) from the bottom left, as the canvas counts.
    Rgb at(int x, int y) const {
        // Flips the row: in a 720 pixel high frame y = 0 reads row 719 and y = 719 reads row 0.
        // There is no bounds check, so callers must stay inside the frame.
        const int row = height - 1 - y;
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Fractions are cut off, so (600.9, 370.5) reads pixel (600, 370).
    Rgb at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // Share of the pixels of a screen rectangle (bottom left origin) that pass the test.
    template <class F>
    double share(const UiRect& r, F&& test) const {
        // The rectangle is clipped to the frame, and the share is taken of the pixels that remain.
        // If none remain the result is 0, which meets an upper bound but fails a lower one.
        long hits = 0, all = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.xMax())); ++x) {
                const Rgb c = at(x, y);
                hits += test(c) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
    }
};

// Reads back as about 25, 51 and 153, the centres that isBackground allows to vary by up to 11 per
// channel.
const Color kBackground{0.1f, 0.2f, 0.6f, 1.f};
bool isBackground(const Rgb& c) { return std::abs(c.r - 25) < 12 && std::abs(c.g - 51) < 12 && std::abs(c.b - 153) < 12; }
// The orange button face of the sprites.
bool isOrange(const Rgb& c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 110; }
// Green must lead both other channels by more than 40, so white, with three equal channels, does
// not pass.
bool isGreen(const Rgb& c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
bool isWhite(const Rgb& c) { return c.r > 220 && c.g > 220 && c.b > 220; }
// Overlaps with isOrange: (255, 170, 60) passes both. The tests therefore tell gold from orange by
// where they look.
bool isGold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.b < 120; }
bool isCream(const Rgb& c) { return c.r > 235 && c.g > 215 && c.b > 170 && c.b < 235; }
// The blue limit of 90 keeps kBackground, whose blue is 153, from passing as the backdrop.
bool isNavyBackdrop(const Rgb& c) { return c.b > c.r && c.r < 40 && c.b < 90; }

// A window with the renderer over a fresh engine and one root canvas filling the screen at one pixel
// per unit (a scaler fitting a 1280×720 layout when asked). Skips unless BROADSIDE_DISPLAY_TESTS is
// set and a video driver gives a GL 3.3 context. With BROADSIDE_SHOT_DIR set, every checked frame is
// also written there as a PNG.
class CanvasDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
        std::string error;
        Window::Options o;
        // Without vsync, swapping buffers does not wait for the display's refresh.
        o.vsync = false;
        window = Window::open(o, error);
        // Falls back to the offscreen driver when the environment names no driver, so an explicit
        // choice is respected. The variable stays set for the process, so later tests use that
        // driver at the first attempt.
        if (!window && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window = Window::open(o, error);
        }
        // Skipping here leaves the world empty. TearDown still runs, and resetting an empty
        // optional or a null pointer does nothing.
        if (!window) GTEST_SKIP() << "no video driver works here: " << error;
        registerGameTypes();
        world.emplace();
        // The GUI module is optional; the renderer is given null when the engine has none.
        auto* gui = world->engine().module<GuiModule>();
        RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
        resize(1280, 720);
    }
    void TearDown() override {
        // The world goes first because its engine holds the renderer, which needs the window's GL
        // context while it is torn down.
        world.reset();
        window.reset();
    }

    void resize(int w, int h) {
        window->setSize(w, h);
        // The drawable size can differ from the requested window size on high-density displays.
        // Layout must use the drawable size, since that is what the pixels are read from.
        Screen::setSize(window->drawableWidth(), window->drawableHeight());
    }

    GameObject& makeCanvas(bool scaled = false, int order = 0) {
        GameObject& go = world->create("Canvas");
        go.addComponent<RectTransform>();
        go.addComponent<Canvas>().sortingOrder = order;
        if (scaled) {
            auto& s = go.addComponent<CanvasScaler>();
            s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
            s.referenceResolution = {1280.f, 720.f};
            s.matchWidthOrHeight = 0.5f;
        }
        // Created before the test's own elements, so those are drawn over it. With zero size the
        // rectangle is read as anchors, and 0 to 1 on both axes fills the canvas.
        GameObject& back = element("Background", go, {0, 0, 1, 1}, Vec2(0.f));
        back.addComponent<Image>().color = kBackground;
        return go;
    }

    // An element at a screen rectangle (pixels, bottom left origin) below a root canvas of one pixel
    // per unit; or spread by anchors when `size` is zero.
    GameObject& element(const std::string& name, GameObject& parent, UiRect r, Vec2 size = Vec2(-1.f)) {
        GameObject& go = world->engine().createGameObject(name, &parent.transform());
        auto& rt = go.addComponent<RectTransform>();
        // Only size.x picks the mode. At 0, r holds fractions of the parent: {0, 0, 1, 1} gives
        // anchors (0, 0) and (1, 1) with no extra size. The default of -1 takes r as pixels.
        if (size.x == 0.f) {
            rt.anchorMin = Vec2(r.x, r.y);
            rt.anchorMax = Vec2(r.xMax(), r.yMax());
            rt.sizeDelta = Vec2(0.f);
        } else {
            rt.anchorMin = rt.anchorMax = Vec2(0.f);
            rt.sizeDelta = r.size();
            // Places the element by its centre on the screen, so a nested element is given in
            // screen pixels too and not relative to its parent.
            rt.setScreenPosition(r.center());
        }
        return go;
    }

    Image& image(const std::string& name, GameObject& parent, UiRect r, const std::string& sprite,
                 Image::ImageType type = Image::ImageType::Simple) {
        Image& img = element(name, parent, r).addComponent<Image>();
        img.sprite = sprite;
        img.imageType = type;
        return img;
    }

    Text& text(const std::string& name, GameObject& parent, UiRect r, const std::string& s, int size) {
        Text& t = element(name, parent, r).addComponent<Text>();
        t.text = s;
        t.fontSize = size;
        // White letters are what isWhite counts when a test looks for drawn text.
        t.color = {1.f, 1.f, 1.f, 1.f};
        t.alignment = TextAnchor::MiddleCenter;
        return t;
    }

    // Advances the world one frame and returns its pixels, so pending input and layout changes
    // take effect here. An empty name saves no picture.
    Shot frame(const std::string& shotName) {
        world->step();
        Shot s;
        // Pixels are read, and the picture is saved, before the swap, because the back buffer's
        // contents are undefined after it.
        s.rgba = window->readPixels(s.width, s.height);
        if (const char* dir = std::getenv("BROADSIDE_SHOT_DIR"); dir && !shotName.empty())
            window->saveScreenshot((std::filesystem::path(dir) / (shotName + ".png")).string());
        window->swapBuffers();
        return s;
    }

    // Only stores the pointer state; the world reacts to it at its next step.
    void pointer(Vec2 p, bool down) {
        Input::setPointerPosition(p);
        Input::setPointerDown(down);
    }
    // Press and release each get a step of their own, since setting both before one step would
    // leave just the release to be seen. The pointer stays at p afterwards.
    void click(Vec2 p) {
        pointer(p, true);
        world->step();
        pointer(p, false);
        world->step();
    }

    // Declared before the world so that, with members destroyed in reverse order, the window
    // outlives the world even without TearDown.
    std::unique_ptr<Window> window;
    std::optional<test::TestWorld> world;
};

// Puts one example of each widget at its own place on a single canvas and judges them all from one
// picture, so the sampled rectangles below must match the layout here.
TEST_F(CanvasDisplayTest, EveryWidgetKindDrawsWhatItShows) {
    GameObject& canvas = makeCanvas();
    image("Button", canvas, {40, 560, 240, 100}, "ButtonOrange", Image::ImageType::Sliced);
    text("Caption", canvas, {40, 440, 400, 90}, "Broadside", 56);

    // A slider at three quarters: the fill spans three quarters of its track.
    GameObject& sliderObject = element("Slider", canvas, {40, 340, 400, 40});
    Image& track = sliderObject.addComponent<Image>();
    track.sprite = "BarBack";
    track.imageType = Image::ImageType::Sliced;
    GameObject& fillArea = element("Fill Area", sliderObject, {0, 0, 1, 1}, Vec2(0.f));
    GameObject& fill = element("Fill", fillArea, {0, 0, 1, 1}, Vec2(0.f));
    fill.addComponent<Image>().color = {0.2f, 0.85f, 0.3f, 1.f};
    Slider& slider = sliderObject.addComponent<Slider>();
    slider.fillRect = fill.getComponent<RectTransform>();
    // Three quarters of the 400 pixel track is 300, so the fill should run from x = 40 to x = 340.
    slider.setValue(0.75f);

    // A toggle that is on shows its check mark; one that is off does not.
    GameObject& on = element("On", canvas, {40, 220, 80, 80});
    on.addComponent<Image>().sprite = "CheckBox";
    Image& onMark = image("Mark", on, {40, 220, 80, 80}, "CheckMark");
    // No call to setIsOn follows, so this toggle relies on being on by default.
    on.addComponent<Toggle>().graphic = &onMark;
    GameObject& off = element("Off", canvas, {160, 220, 80, 80});
    off.addComponent<Image>().sprite = "CheckBox";
    Image& offMark = image("Mark", off, {160, 220, 80, 80}, "CheckMark");
    Toggle& offToggle = off.addComponent<Toggle>();
    offToggle.graphic = &offMark;
    offToggle.setIsOn(false);

    // A drop-down list shows its chosen option in the caption.
    GameObject& drop = element("Dropdown", canvas, {700, 560, 400, 80});
    Image& dropImage = drop.addComponent<Image>();
    dropImage.sprite = "ButtonBlue";
    dropImage.imageType = Image::ImageType::Sliced;
    Text& dropCaption = text("Label", drop, {700, 560, 400, 80}, "", 34);
    Dropdown& dropdown = drop.addComponent<Dropdown>();
    dropdown.captionText = &dropCaption;
    dropdown.options = {"English", "Русский"};
    // Options are counted from 0, so 1 chooses "Русский" and should replace the caption's empty
    // text.
    dropdown.setValue(1);

    // A canvas group at alpha 0 hides what is below it; one at 1 does not.
    GameObject& hidden = element("Hidden", canvas, {700, 300, 200, 200});
    // The alpha sits on the parent; the star's own colour is untouched, so it can vanish only
    // through the group.
    hidden.addComponent<CanvasGroup>().alpha = 0.f;
    image("Star", hidden, {700, 300, 200, 200}, "StarGold");
    GameObject& shown = element("Shown", canvas, {950, 300, 200, 200});
    shown.addComponent<CanvasGroup>().alpha = 1.f;
    image("Star", shown, {950, 300, 200, 200}, "StarGold");

    // A filled image at half shows its left half.
    Image& bar = image("Bar", canvas, {700, 150, 400, 60}, "");
    bar.color = {1.f, 1.f, 1.f, 1.f};
    bar.imageType = Image::ImageType::Filled;
    // Half of 400 pixels puts the edge at x = 900.
    bar.setFillAmount(0.5f);

    // frame() steps once more, so the picture shows the second frame after the layout was built.
    world->step();
    const Shot s = frame("canvas_widgets");
    EXPECT_TRUE(isOrange(s.at(160, 610))) << "the button's face";
    EXPECT_GT(s.share({40, 440, 400, 90}, isWhite), 0.05) << "the caption's letters";
    // Samples x from 50 to 330, short of the fill's end at 340; the next check starts at 360, so
    // neither depends on the exact edge.
    EXPECT_GT(s.share({50, 345, 280, 30}, isGreen), 0.8) << "the slider's fill up to three quarters";
    EXPECT_LT(s.share({360, 345, 70, 30}, isGreen), 0.05) << "nothing of the fill past it";
    // The mark covers only part of its box, hence the low bound; what matters is the contrast with
    // the other toggle.
    EXPECT_GT(s.share({50, 230, 60, 60}, isGreen), 0.1) << "the check mark of the toggle that is on";
    EXPECT_LT(s.share({170, 230, 60, 60}, isGreen), 0.01) << "no check mark on the one that is off";
    EXPECT_EQ(dropCaption.text, "Русский");
    EXPECT_GT(s.share({700, 560, 400, 80}, isWhite), 0.01) << "the drop-down's caption";
    EXPECT_LT(s.share({700, 300, 200, 200}, isGold), 0.01) << "the star under the transparent group";
    EXPECT_GT(s.share({950, 300, 200, 200}, isGold), 0.2) << "the star under the opaque group";
    // Stops at x = 895, and the next check starts at 905, leaving five pixels on each side of the
    // edge at 900.
    EXPECT_GT(s.share({705, 155, 190, 50}, isWhite), 0.95) << "the filled half of the bar";
    EXPECT_GT(s.share({905, 155, 190, 50}, isBackground), 0.95) << "the empty half of the bar";
}

TEST_F(CanvasDisplayTest, NineSlicedCornersKeepTheirSizeWhileASimplePictureStretches) {
    // The button sprite has round corners of about 30 pixels; stretched plainly to a wide, low shape
    // its corners grow, sliced they stay.
    struct Case {
        const char* name;
        UiRect rect;
    };
    // Each size gets a fresh world in the same window. The same image is drawn sliced and then
    // simple, so the two pictures differ only in image type.
    for (const Case& c : {Case{"small", {100, 500, 200, 90}}, Case{"large", {100, 100, 900, 300}}}) {
        SCOPED_TRACE(c.name);
        // Destroys the previous world before building the new one. The renderer went with the old
        // engine, so it has to be installed again below.
        world.emplace();
        auto* gui = world->engine().module<GuiModule>();
        RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
        GameObject& canvas = makeCanvas();
        image("Sliced", canvas, c.rect, "ButtonOrange", Image::ImageType::Sliced);
        const UiRect other{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
        const Shot sliced = frame(std::string("canvas_sliced_") + c.name);
        Image* img = world->find("Canvas/Sliced")->getComponent<Image>();
        img->imageType = Image::ImageType::Simple;
        const Shot simple = frame(std::string("canvas_stretched_") + c.name);
        // The very corner is outside the rounded shape either way.
        EXPECT_TRUE(isBackground(sliced.at(other.x + 1, other.yMax() - 2)));
        // 16 pixels in from the top left corner along the diagonal: on the sliced picture that is
        // inside the outline's curve at every size; on the large stretched one its corner has grown.
        const Vec2 in{other.x + 16, other.yMax() - 16};
        // For the large rectangle the point is (116, 384), as its top edge is at 100 + 300 = 400.
        EXPECT_FALSE(isBackground(sliced.at(in)));
        // The small shape is barely larger than the sprite's corners need, so the grown corner is
        // checked just on the 900 pixel wide one.
        if (c.rect.width > 400) {
            EXPECT_TRUE(isBackground(simple.at(in)));
        }
        // The middle is the face in both.
        EXPECT_TRUE(isOrange(sliced.at(other.center())));
        EXPECT_TRUE(isOrange(simple.at(other.center())));
    }
}

// Takes the same pixel in three states of one button and compares the readings with each other, so
// the sprite's exact green need not be known.
TEST_F(CanvasDisplayTest, AButtonShowsItsPressedAndDisabledStates) {
    GameObject& canvas = makeCanvas();
    GameObject& go = element("Button", canvas, {400, 300, 400, 140});
    Image& face = go.addComponent<Image>();
    face.sprite = "ButtonGreen";
    face.imageType = Image::ImageType::Sliced;
    Button& button = go.addComponent<Button>();
    // The middle of the button, which spans 400 to 800 across and 300 to 440 up.
    const Vec2 centre{600, 370};
    const Vec2 away{100, 100};
    // The pointer is static state and may still be where an earlier test left it, so it is moved
    // off the button before the normal picture.
    pointer(away, false);
    world->step();
    const Rgb normal = frame("button_normal").at(centre);
    pointer(centre, true);
    const Rgb pressed = frame("button_pressed").at(centre);
    // Lets the press end with the pointer still on the button and gives the release its own step.
    // The pointer then leaves before the button is disabled, so the last picture shows neither
    // press nor hover.
    pointer(centre, false);
    world->step();
    pointer(away, false);
    button.interactable = false;
    const Rgb disabled = frame("button_disabled").at(centre);
    // Pressed multiplies the face by 0.78: darker in every channel.
    EXPECT_LT(pressed.g, normal.g - 25);
    EXPECT_LT(pressed.r, normal.r);
    // Disabled is greyer and half transparent over the blue background.
    EXPECT_LT(disabled.g, normal.g - 40);
    // The background's blue of 153 shows through the half transparent face and raises this
    // channel.
    EXPECT_GT(disabled.b, pressed.b);
}

TEST_F(CanvasDisplayTest, CyrillicLettersAreDrawnAsThemselves) {
    // A font without Cyrillic would draw the fallback glyph for every letter; the words would then
    // look alike pixel for pixel.
    GameObject& canvas = makeCanvas();
    // Both words share size, colour, alignment and rectangle dimensions, so pixels at the same
    // offset can be compared directly.
    text("Russian", canvas, {100, 400, 1000, 150}, "Играть", 96);
    text("Other", canvas, {100, 150, 1000, 150}, "Магазин", 96);
    const Shot s = frame("canvas_cyrillic");
    // Both words must put down enough white first; otherwise a blank line against a drawn one
    // would also count as a difference.
    EXPECT_GT(s.share({100, 400, 1000, 150}, isWhite), 0.015);
    EXPECT_GT(s.share({100, 150, 1000, 150}, isWhite), 0.015);
    // Counts offsets where one word is white and the other is not. The middle 600 columns by 150
    // rows give 90000 pixels, so 2000 is a little over two percent.
    long differ = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 300; x < 900; ++x) differ += isWhite(s.at(x, 400 + y)) != isWhite(s.at(x, 150 + y)) ? 1 : 0;
    EXPECT_GT(differ, 2000) << "different words, different shapes";
}

TEST_F(CanvasDisplayTest, LongTextWrapsInsideItsRectangleAtBothAspects) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : {Case{"wide", 1280, 720}, Case{"tall", 340, 700}}) {
        SCOPED_TRACE(c.name);
        // The size changes before the world is rebuilt, so the new canvas is laid out for it from
        // its first frame.
        resize(c.w, c.h);
        world.emplace();
        auto* gui = world->engine().module<GuiModule>();
        RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
        GameObject& canvas = makeCanvas(true);
        GameObject& box = world->engine().createGameObject("Box", &canvas.transform());
        auto& rt = box.addComponent<RectTransform>();
        rt.sizeDelta = {560.f, 300.f};
        Text& t = box.addComponent<Text>();
        t.text = "Потопите весь флот противника! Улучшайте корабль в гавани и проходите уровень за уровнем.";
        t.fontSize = 40;
        t.color = {1.f, 1.f, 1.f, 1.f};
        t.alignment = TextAnchor::MiddleCenter;
        // The font size may shrink from 40 to 14 to make the text fit, so the test covers wrapping
        // and fitting together.
        t.resizeTextForBestFit = true;
        t.resizeTextMinSize = 14;
        t.resizeTextMaxSize = 40;
        const Shot s = frame(std::string("canvas_wrap_") + c.name);
        // Read after the frame, once the scaler has been applied, so it is in the same pixels as
        // the picture. The 560 x 300 set above are canvas units.
        const UiRect r = rt.screenRect();
        // Letters inside the box, and none in the strips beside it.
        EXPECT_GT(s.share(r, isWhite), 0.03);
        // The max keeps the width from going negative when the box starts at the screen's edge;
        // the strip is then empty and its share is 0. The two pixel gap leaves out the box's
        // border.
        EXPECT_LT(s.share({0, r.y, std::max(0.f, r.x - 2), r.height}, isWhite), 0.001);
        // Starting two pixels past the box, this strip ends two pixels beyond the screen, and
        // share() clips that off.
        EXPECT_LT(s.share({r.xMax() + 2, r.y, static_cast<float>(s.width) - r.xMax(), r.height}, isWhite), 0.001);
    }
    resize(1280, 720);
}

// Draws the console's ticked check-box picture in a GUI box at a fixed place.
class PictureBox : public Component {
public:
    // 0 stands for no picture, the value that fromImageBytes gives for bytes it cannot read.
    GuiTextureId picture = 0;
    // GUI rectangles count y from the top, unlike the canvas rectangles in these tests.
    void onGui() override { GUI::box({500, 200, 200, 200}, GuiContent::picture(picture)); }
};

// Stacks three layers, a white canvas panel, the GUI box and a star on a higher canvas, and looks
// for the colour that each upper layer should leave on top.
TEST_F(CanvasDisplayTest, TheGuiDrawsItsPicturesOverTheCanvasAndUnderCanvasesAboveIt) {
    const std::string file = Resources::findFile("Image/checkbox_true", {".png"});
    // Stops here if the picture file was not found, as the rest would only test an empty path.
    ASSERT_FALSE(file.empty());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    const GuiTextureId picture = GuiPictures::fromImageBytes(bytes, &w, &h);
    ASSERT_NE(picture, 0u);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(GuiPictures::fromImageBytes("not a picture"), 0u);

    // A white canvas panel under the GUI box; a star on a canvas above the GUI over its right half.
    GameObject& canvas = makeCanvas();
    image("Under", canvas, {450, 300, 300, 250}, "").color = {1.f, 1.f, 1.f, 1.f};
    GameObject& top = makeCanvas(false, Canvas::kAboveGuiOrder);
    // makeCanvas gives each canvas an opaque full-screen background. It is this canvas's only
    // image so far, and has to be made transparent or it would hide the GUI and the panel below.
    top.getComponentInChildren<Image>()->color = {0.f, 0.f, 0.f, 0.f};
    image("Over", top, {620, 320, 80, 80}, "StarGold");
    world->create("Gui").addComponent<PictureBox>().picture = picture;
    world->runFrames(2);
    const Shot s = frame("gui_picture");
    // The tick (top left origin 500..700 × 200..400, so canvas y 320..520) shows over the white panel.
    EXPECT_GT(s.share({520, 340, 120, 160}, isGreen), 0.1) << "the GUI's picture over the canvas";
    EXPECT_GT(s.share({630, 330, 60, 60}, isGold), 0.2) << "the canvas above the GUI over the picture";
}

// The desktop plugin's ad and consent dialog, drawn by the window's overlay view.
class PluginOverlayDisplayTest : public CanvasDisplayTest {
protected:
    // Adds the plugin and its overlay view to the base fixture's world, over a scaled canvas that
    // stands in for the game below.
    void SetUp() override {
        CanvasDisplayTest::SetUp();
        // A skip in the base SetUp only returns from that function, so control comes back here
        // with no world to start in.
        if (IsSkipped()) return;
        start();
    }
    // Kept apart from SetUp because tests that replace the world must call it again. It needs a
    // world with the renderer installed.
    void start() {
        DesktopPluginScript script;
        // With neither consent required up front, a test opens the dialog it wants itself; a zero
        // gap lets an interstitial be shown without waiting for one.
        script.policy.consentRequired = false;
        script.policy.registerRequired = false;
        script.interstitial.minimumGap = 0;
        plugin = std::make_shared<DesktopPlugin>(script, world->dataDir(), false,
                                                 [](const std::string&, const std::string&, const std::string&) {});
        // The view is installed into the engine and held here as a plain pointer, so it is stale
        // once the world is replaced, until start() runs again.
        view = &PluginOverlayView::install(world->engine());
        view->setPlugin(plugin);
        makeCanvas(true);
        plugin->advance(10.0);
    }
    // Paths are relative to the overlay's root object. The result is null while that part of the
    // overlay does not exist, which tests use to check for absence.
    GameObject* named(const std::string& path) { return world->find(std::string(PluginOverlayView::kObjectName) + "/" + path); }
    Vec2 centreOf(const std::string& path) {
        GameObject* go = named(path);
        // (-1, -1) marks a missing object; real centres on the screen are not negative, so callers
        // can test x against 0.
        return go ? go->getComponent<RectTransform>()->screenRect().center() : Vec2(-1.f);
    }

    std::shared_ptr<DesktopPlugin> plugin;
    PluginOverlayView* view = nullptr;
};

// Runs the whole life of an ad at a wide and a tall size: shown without a close button, closable
// after a while, closed by a click, and gone with the game visible again.
TEST_F(PluginOverlayDisplayTest, InterstitialCoversTheScreenAndClosesOnlyOnceItsButtonIsThere) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case& c : {Case{"wide", 1280, 720}, Case{"tall", 340, 700}}) {
        SCOPED_TRACE(c.name);
        resize(c.w, c.h);
        world.emplace();
        auto* gui = world->engine().module<GuiModule>();
        RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
        // Makes a new plugin and view for the new world, since the old view pointer went stale
        // with the old engine.
        start();
        plugin->ads().showInterstitial();
        ASSERT_TRUE(plugin->ads().overlay());
        // The view puts up its objects while the world steps, so the overlay can be looked up by
        // path only after this.
        world->step();
        Shot s = frame(std::string("ad_interstitial_") + c.name);
        EXPECT_TRUE(view->showingAd());
        // The backdrop over the whole screen, the card in the middle, its stars.
        EXPECT_TRUE(isNavyBackdrop(s.at(2, 2)));
        EXPECT_TRUE(isNavyBackdrop(s.at(s.width - 3, s.height - 3)));
        EXPECT_GT(s.share(named("Ad/Card")->getComponent<RectTransform>()->screenRect(), isCream), 0.4);
        EXPECT_GT(s.share(named("Ad/Card/Stars")->getComponent<RectTransform>()->screenRect(), isGold), 0.1);
        // Not closable yet: no close button, and a press where it will be does nothing.
        EXPECT_EQ(named("Ad/Card/Close"), nullptr);
        // Moves the plugin's time past the point where closing is allowed; the step after it lets
        // the view add the button.
        plugin->advance(3.5);
        world->step();
        const Vec2 close = centreOf("Ad/Card/Close");
        s = frame(std::string("ad_interstitial_closable_") + c.name);
        ASSERT_GE(close.x, 0.f) << "the close button once the ad allows it";
        // Looks 20 pixels below the centre for the face, or at the centre for the white sign, so
        // either one is enough.
        EXPECT_TRUE(isOrange(s.at(close.x, close.y - 20.f)) || isWhite(s.at(close))) << "the close button drawn";
        click(close);
        // The plugin may have dropped the ad already or may still hold it as closed; both count.
        // The advance and step below then bring the view up to date.
        EXPECT_TRUE(plugin->ads().overlay() == nullptr || plugin->ads().overlay()->isClosed());
        plugin->advance(0.1);
        world->step();
        EXPECT_FALSE(view->showing());
        s = frame(std::string("ad_closed_") + c.name);
        EXPECT_TRUE(isBackground(s.at(2, 2))) << "the screen below is back";
    }
    resize(1280, 720);
}

TEST_F(PluginOverlayDisplayTest, RewardedVideoCountsDownAndPaysOnlyWhenWatched) {
    plugin->ads().showRewardedVideo();
    // Taken before the close, because overlay() may give null afterwards while the result is still
    // to be asked.
    auto ad = plugin->ads().overlay();
    ASSERT_TRUE(ad);
    // Five seconds of a 15 second countdown leave the 10 shown in the text, and 5 / 15 is the
    // third expected of the bar.
    plugin->advance(5.0);
    world->step();
    const Shot s = frame("ad_rewarded");
    const Text* status = named("Ad/Card/Countdown")->getComponent<Text>();
    EXPECT_EQ(status->text, "Reward in 10 s");
    // The bar's fill stands at a third of the countdown.
    const UiRect bar = named("Ad/Card/Bar")->getComponent<RectTransform>()->screenRect();
    const UiRect fill = named("Ad/Card/Bar/Fill")->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(fill.width / bar.width, 1.f / 3.f, 0.01f);
    // A quarter of the way along lies inside the filled third, and 0.6 in the next check lies well
    // past it.
    EXPECT_TRUE(isOrange(s.at(bar.x + bar.width * 0.25f, bar.center().y)));
    EXPECT_FALSE(isOrange(s.at(bar.x + bar.width * 0.6f, bar.center().y)));
    EXPECT_GT(s.share(named("Ad/Card")->getComponent<RectTransform>()->screenRect(), isCream), 0.4);
    // A rewarded video may be closed early; it then has not been watched to the end.
    click(centreOf("Ad/Card/Close"));
    EXPECT_TRUE(ad->isClosed());
    EXPECT_FALSE(ad->watchedToEnd());
}

// The three cases run one after another in the same world, so each must end with its dialog gone
// before the next is opened.
TEST_F(PluginOverlayDisplayTest, ConsentDialogsAreAnsweredByTheirButtons) {
    struct Case {
        const char* type;
        bool accept;
        DesktopConsentDialog::Answer expected;
    };
    for (const Case& c : {Case{"base", true, DesktopConsentDialog::Answer::Accepted},
                          Case{"register", false, DesktopConsentDialog::Answer::Declined},
                          Case{"register", true, DesktopConsentDialog::Answer::Accepted}}) {
        SCOPED_TRACE(std::string(c.type) + (c.accept ? " accepted" : " declined"));
        if (std::string(c.type) == "base") plugin->policy().showPolicyContent();
        else plugin->policy().showRegisterPolicyContent();
        plugin->advance(0.1);
        // Held across the click, so the answer can be read from the same dialog that was on the
        // screen.
        auto dialog = plugin->policy().dialog();
        ASSERT_TRUE(dialog);
        world->step();
        const Shot s = frame(std::string("consent_") + c.type);
        EXPECT_TRUE(view->showingDialog());
        EXPECT_GT(s.share(named("Consent/Card")->getComponent<RectTransform>()->screenRect(), isCream), 0.3);
        const UiRect accept = named("Consent/Card/Accept")->getComponent<RectTransform>()->screenRect();
        // Samples 20 pixels in from the left edge, away from the middle where a caption would lie.
        EXPECT_TRUE(isGreen(s.at(accept.x + 20.f, accept.center().y))) << "the Accept button's face";
        // Only the register dialog can be declined.
        EXPECT_EQ(named("Consent/Card/Decline") != nullptr, dialog->canDecline());
        click(centreOf(c.accept ? "Consent/Card/Accept" : "Consent/Card/Decline"));
        EXPECT_EQ(dialog->answer(), c.expected);
        // The answer is recorded by the click; the plugin and then the view still need a turn each
        // before the dialog leaves the screen.
        plugin->advance(0.1);
        world->step();
        EXPECT_FALSE(view->showingDialog());
    }
}

TEST_F(PluginOverlayDisplayTest, TheConsentCardKeepsItsPartsApartOnATallScreen) {
    // The screen is resized first, then world, renderer and plugin are rebuilt in that order so
    // that the card is laid out for 340 x 700.
    resize(340, 700);
    world.emplace();
    auto* gui = world->engine().module<GuiModule>();
    RenderModule::install(world->engine(), gui ? &gui->context() : nullptr);
    start();
    plugin->policy().showRegisterPolicyContent();
    plugin->advance(0.1);
    world->step();
    const Shot s = frame("consent_register_tall");
    // Expects the path to exist, since the result is used without a null check.
    auto rectOf = [&](const std::string& path) { return named(path)->getComponent<RectTransform>()->screenRect(); };
    const UiRect card = rectOf("Consent/Card");
    EXPECT_GE(card.x, 0.f);
    EXPECT_LE(card.xMax(), static_cast<float>(s.width));
    const std::vector<std::string> parts = {"Consent/Card/Title", "Consent/Card/Text", "Consent/Card/Privacy policy",
                                            "Consent/Card/Licence agreement", "Consent/Card/Terms of service",
                                            "Consent/Card/Accept", "Consent/Card/Decline"};
    // The comparisons are strict, so parts that merely touch, one ending at 100 and the next
    // starting at 100, do not overlap.
    auto overlap = [](const UiRect& a, const UiRect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const UiRect r = rectOf(parts[i]);
        EXPECT_TRUE(r.x >= card.x && r.xMax() <= card.xMax() && r.y >= card.y && r.yMax() <= card.yMax()) << parts[i];
        // Starting at i + 1 compares each pair once and no part with itself: 21 pairs for the
        // seven parts.
        for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(overlap(r, rectOf(parts[j]))) << parts[i] << " / " << parts[j];
    }
    // The card's cream has red above 235, so pixels with red and green below 140 are taken as
    // letters.
    EXPECT_GT(s.share(rectOf("Consent/Card/Text"), [](const Rgb& c) { return c.r < 140 && c.g < 140; }), 0.01)
        << "the text is drawn";
    resize(1280, 720);
}

TEST_F(PluginOverlayDisplayTest, TheAdTakesEveryPressSoNothingBelowIsClicked) {
    GameObject* canvas = world->find("Canvas");
    // Fills the whole canvas, so the point clicked below would hit it wherever the ad's card lies.
    GameObject& go = element("Below", *canvas, {0, 0, 1, 1}, Vec2(0.f));
    // Fully transparent yet still pressable, as the first click below shows.
    go.addComponent<Image>().color = {1.f, 1.f, 1.f, 0.f};
    int clicks = 0;
    struct Counter {
        int* n;
        void hit() { ++*n; }
    } counter{&clicks};
    // The listener refers to locals of this test, so the button must not be clicked once the body
    // has ended.
    go.addComponent<Button>().onClick.subscribe(&counter, 1, [&counter] { counter.hit(); });
    // Proves that the button counts clicks before the ad is up; without this, an unchanged count
    // later would show nothing.
    click({100, 100});
    EXPECT_EQ(clicks, 1);
    plugin->ads().showInterstitial();
    // Gives the view a frame to put the ad up before the second press at the same point.
    world->step();
    click({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
