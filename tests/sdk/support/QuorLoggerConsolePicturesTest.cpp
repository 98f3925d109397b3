/*
 * Draws the logger console in a test world and checks which check-box pictures it uploads and
 * uses. A fake uploader hands out ids, which the tests look up in the draw commands of the last
 * frame. The console keeps its pictures and loaded flag in static members, so these must be reset
 * whenever a fresh load is wanted. The tests cover a normal load, missing or broken files, and a
 * run with no uploader.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiModule.h"
#include "platform/render/Screen.h"
#include "platform/ui/GuiPictures.h"
#include "sdk/support/QuorLogger.h"
#include "sdk/support/QuorLoggerConsole.h"
#include "support/TestWorld.h"

using QuorLogging::QuorLogger;
using QuorLogging::QuorLoggerConsole;
namespace fs = std::filesystem;

namespace {

// A GUI on a 1080 x 1920 screen with a renderer stand-in that hands out picture ids and remembers the
// size of each picture it was given.
class ConsolePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static console state outlives a test, so it is cleared before the first world exists as
        // well as afterwards.
        reset();
        bs::Screen::setSize(1080, 1920);
        bs::GuiPictures::setUploader([this](const std::uint8_t*, int w, int h) {
            uploads.push_back({w, h});
            // The size is read after the push, so the first id is 0x5001. No id is ever 0, the
            // value that stands for no picture.
            return static_cast<std::uintptr_t>(0x5000 + uploads.size());
        });
    }
    void TearDown() override {
        // The world goes first, while the uploader and the static state its components use are
        // still in place. The uploader captures this fixture, so it has to be removed before the
        // fixture dies.
        world.reset();
        bs::GuiPictures::setUploader({});
        bs::Screen::setSize(previous.x, previous.y);
        reset();
        std::error_code ec;
        // Only a test that called contentWith has a folder to remove. The error_code form keeps a
        // failed removal from throwing during teardown.
        if (!content.empty()) fs::remove_all(content, ec);
    }
    static void reset() {
        QuorLogger::DetachFromEngineLog();
        QuorLoggerConsole::logs.reset();
        QuorLoggerConsole::collapsedLogs.reset();
        QuorLoggerConsole::customCodeEnable = false;
        // While this flag stays set, a new console would count the pictures as loaded already and
        // upload nothing.
        QuorLoggerConsole::checkboxImagesLoaded = false;
        QuorLoggerConsole::checkboxTrueImage = QuorLoggerConsole::checkboxFalseImage = 0;
    }
    // A content tree whose Image folder holds the given files (name, bytes).
    std::string contentWith(const std::vector<std::pair<std::string, std::string>>& files) {
        // The name depends on the process id alone, so repeated calls share one folder. Callers
        // remove it between cases, or files from the previous case would remain.
        content = (fs::temp_directory_path() / ("console-pictures-" + std::to_string(::getpid()))).string();
        fs::create_directories(content + "/Resources/Image");
        // Each stream is a temporary that closes at the end of its statement. Empty bytes still
        // create a file, which the empty-picture case relies on.
        for (const auto& [name, bytes] : files) std::ofstream(content + "/Resources/Image/" + name, std::ios::binary) << bytes;
        return content;
    }
    QuorLoggerConsole& start(const std::string& contentDir = {}) {
        bs::test::TestWorld::Options o;
        o.contentDir = contentDir;
        // The new world is built before the assignment releases the old one, so a test that starts
        // twice must reset the world first to avoid having two at once.
        world = std::make_unique<bs::test::TestWorld>(o);
        gui = world->engine().module<bs::GuiModule>();
        // Installs a GUI only when the engine does not already have one, with the same size as the
        // screen.
        if (gui == nullptr) gui = &bs::GuiModule::install(world->engine(), [] { return bs::Vec2(1080, 1920); });
        QuorLoggerConsole& c = world->create("QuorLogger").addComponent<QuorLoggerConsole>();
        c.enableConsole = true;
        return c;
    }
    // Whether the last GUI pass drew anything with this texture.
    bool drewPicture(bs::GuiTextureId id) const {
        const auto* data = static_cast<const ImDrawData*>(gui->context().drawData());
        if (data == nullptr || id == 0) return false;
        // Searches every command list, ignoring commands without elements because they draw
        // nothing.
        for (int i = 0; i < data->CmdListsCount; ++i)
            for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
                if (cmd.ElemCount > 0 && cmd.TextureId == reinterpret_cast<ImTextureID>(id)) return true;
        return false;
    }
    // Counts matching lines, not occurrences, so a line holding the fragment twice counts once.
    static std::size_t linesWith(const bs::test::LogCapture& log, const std::string& fragment) {
        return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
            return l.find(fragment) != std::string::npos;
        }));
    }

    struct Size {
        int w, h;
    };
    std::vector<Size> uploads;
    bs::test::LogCapture log;
    std::unique_ptr<bs::test::TestWorld> world;
    bs::GuiModule* gui = nullptr;
    std::string content;
    // Initialised when the fixture is constructed, before SetUp changes the screen size, so
    // TearDown can restore the old one.
    const glm::ivec2 previous{bs::Screen::width(), bs::Screen::height()};
};

TEST_F(ConsolePicturesTest, TheCheckBoxesShowTheTwoPicturesLoadedOnce) {
    QuorLoggerConsole& console = start();
    world->runFrames(3);
    // Several frames have run, so loading on each pass would have given more than two uploads.
    ASSERT_EQ(uploads.size(), 2u);
    for (const Size& s : uploads) EXPECT_TRUE(s.w == 200 && s.h == 200) << s.w << " x " << s.h;
    EXPECT_FALSE(console.checkboxFalseAsset.empty());
    EXPECT_FALSE(console.checkboxTrueAsset.empty());
    const bs::GuiTextureId ticked = QuorLoggerConsole::checkboxTrueImage, clear = QuorLoggerConsole::checkboxFalseImage;
    ASSERT_NE(ticked, 0u);
    ASSERT_NE(clear, 0u);
    EXPECT_NE(ticked, clear);
    EXPECT_TRUE(drewPicture(clear));
    EXPECT_FALSE(drewPicture(ticked));

    // Changing the state only swaps which picture is drawn; both were uploaded at the start.
    console.isCollapsed = true;
    world->runFrames(3);
    EXPECT_TRUE(drewPicture(ticked));
    EXPECT_FALSE(drewPicture(clear));
    // Hiding and showing the window again, or more passes, make no new pictures.
    console.visible = false;
    world->runFrames(2);
    console.visible = true;
    world->runFrames(2);
    EXPECT_EQ(uploads.size(), 2u);
    EXPECT_EQ(linesWith(log, "check-box picture"), 0u);
}

TEST_F(ConsolePicturesTest, AMissingOrBrokenPictureLeavesBothCheckBoxesPlainWithOneWarning) {
    std::string good;
    {
        // This world exists only to make the resources path available, and it ends with the block,
        // before a case starts its own.
        const bs::test::TestWorld repository;
        std::ifstream in(bs::Application::resourcesPath() + "/Image/checkbox_true.png", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // An empty picture here would make every case fail to load for the wrong reason.
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* named;  // the picture the warning names
    };
    // Each case spoils just one of the two pictures. The good one must go unused as well, so that
    // the boxes never mix a picture with a plain look.
    const std::vector<Case> cases = {
        {"no false picture", {{"checkbox_true.png", good}}, "Image/checkbox_false"},
        {"no true picture", {{"checkbox_false.png", good}}, "Image/checkbox_true"},
        {"a true picture that is not an image", {{"checkbox_false.png", good}, {"checkbox_true.png", "not a png"}},
         "Image/checkbox_true"},
        {"an empty false picture", {{"checkbox_false.png", ""}, {"checkbox_true.png", good}}, "Image/checkbox_false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        log.clear();
        QuorLoggerConsole& console = start(contentWith(c.files));
        world->runFrames(3);
        // Shows the other state too, so that either picture would have had a chance to be drawn.
        console.isCollapsed = true;
        world->runFrames(3);
        EXPECT_EQ(QuorLoggerConsole::checkboxTrueImage, 0u);
        EXPECT_EQ(QuorLoggerConsole::checkboxFalseImage, 0u);
        EXPECT_EQ(linesWith(log, "check-box picture"), 1u);
        // Together with the count above, this shows that six frames gave a single warning and that
        // it names the spoiled picture.
        EXPECT_EQ(linesWith(log, c.named), 1u);
        ASSERT_NE(gui->context().findWidget(bs::GuiWidgetKind::Toggle, " Collapse"), nullptr);
        // The uploads list is not cleared between cases, so this covers the ids of earlier cases
        // as well as a good picture uploaded in this one.
        for (std::size_t id = 1; id <= uploads.size(); ++id) EXPECT_FALSE(drewPicture(0x5000 + id));
        // The world is closed before its content folder is removed and before the next case starts
        // another.
        world.reset();
        std::error_code ec;
        fs::remove_all(content, ec);
    }
}

TEST_F(ConsolePicturesTest, WithoutARendererThereAreNoPicturesAndNoWarning) {
    bs::GuiPictures::setUploader({});
    QuorLoggerConsole& console = start();
    world->runFrames(3);
    // The load counts as done even though nothing was uploaded. The ids stay 0, which leaves the
    // boxes plain, and having no renderer is not treated as a broken picture.
    EXPECT_TRUE(QuorLoggerConsole::checkboxImagesLoaded);
    EXPECT_FALSE(console.checkboxTrueAsset.empty());
    EXPECT_EQ(QuorLoggerConsole::checkboxTrueImage, 0u);
    EXPECT_EQ(QuorLoggerConsole::checkboxFalseImage, 0u);
    EXPECT_EQ(linesWith(log, "check-box picture"), 0u);
    EXPECT_NE(gui->context().findWidget(bs::GuiWidgetKind::Toggle, " Collapse"), nullptr);
}

}  // namespace
