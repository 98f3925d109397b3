/*
 * Runs the player's main routine in this process and judges it by its exit code and its log. The
 * fixture prepares a headless command line with a fixed seed and a private data folder, and resets
 * the game's process-wide state before and after each test. One test reaches the menu, one plays a
 * battle, and one starts from content whose build file is broken. The path through the scenes is
 * read back from the analytics lines in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/Player.h"
#include "support/StartupFlow.h"

// The player executable's body as the command line runs it, headless: its own engine, plugin host and
// data dir, nothing of a test world.
namespace {

namespace fs = std::filesystem;

// The repository's content with a build file whose build type is no known one.
struct ContentWithBrokenBuildFile {
    // Mirrors the content through symbolic links. StreamingAssets has to be a real folder, because
    // one file in it is replaced while its neighbours are still linked.
    explicit ContentWithBrokenBuildFile(const fs::path& dir) : dir(dir) {
        const fs::path real = bs::test::TestWorld::repositoryContentDir();
        fs::create_directories(dir / "StreamingAssets");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "StreamingAssets") fs::create_directory_symlink(e.path(), dir / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "StreamingAssets"))
            if (e.path().filename() != "quor_builds.txt")
                fs::create_symlink(e.path(), dir / "StreamingAssets" / e.path().filename());
        std::ifstream in(real / "StreamingAssets/quor_builds.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "\"build_type\": \"release\"";
        const std::size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), "\"build_type\": \"nightly\"");
        // The build file was left out of the links above, so this creates a new file instead of
        // writing through a link into the repository. The temporary stream closes at the end of
        // the statement, so the text is on disk before a run reads it.
        std::ofstream(dir / "StreamingAssets/quor_builds.txt") << text;
        // Stays false when the expected build type was not found, so the test can stop instead of
        // running on an unchanged file.
        replaced = at != std::string::npos;
    }
    ~ContentWithBrokenBuildFile() {
        std::error_code ec;
        // Removing the tree deletes the links and not what they point to. The error code overload
        // keeps a failed removal from throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    bool replaced = false;
};

class PlayCommand : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run side by side out of each other's
    // data.
    PlayCommand() : dataDir(fs::temp_directory_path() / ("broadside-play-" + std::to_string(::getpid()))) {
        // Process ids are reused, so a folder left by an earlier process may still be there.
        fs::remove_all(dataDir);
        bs::test::freshGameProcess();
        cmd.headless = true;
        cmd.dataDir = dataDir.string();
        cmd.contentDir = bs::test::TestWorld::repositoryContentDir();
        cmd.seed = 5;
        cmd.seedGiven = true;
    }
    ~PlayCommand() override {
        bs::test::freshGameProcess();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // The scenes the analytics saw start, in order.
    std::vector<std::string> scenesStarted() const {
        std::vector<std::string> out;
        const std::string mark = "Countora: StartScene, sceneName=";
        // Takes the text between the mark and the next comma, so a line that goes on with "Menu, "
        // after the mark gives Menu. Without a comma the rest of the line is taken.
        for (const std::string& line : log.lines())
            if (line.starts_with(mark)) out.push_back(line.substr(mark.size(), line.find(',', mark.size()) - mark.size()));
        return out;
    }

    fs::path dataDir;
    bs::CommandLine cmd;
    bs::test::LogCapture log;
};

TEST_F(PlayCommand, StartsInTheStartUpSceneAndReachesTheMenu) {
    cmd.frames = 600;
    EXPECT_EQ(bs::Player::run(cmd), 0);
    EXPECT_TRUE(log.contains("scene \"SceneCustomCode\" loaded"));
    EXPECT_TRUE(log.contains("ran 600 frames"));
    EXPECT_TRUE(log.contains("; scene \"Menu\"")) << "the run ends in the menu";
    // The start-up scene is loaded but is not among the reported scenes, so the list begins with
    // the loader.
    EXPECT_EQ(scenesStarted(), (std::vector<std::string>{"loading", "Menu"}));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(PlayCommand, AutoplayEntersItsBattleThroughTheStartUpFlowAndTheLoaderAndFinishesIt) {
    cmd.autoplay = true;
    const int code = bs::Player::run(cmd);
    // Both codes stand for a finished battle; the test does not depend on who wins.
    EXPECT_TRUE(code == 0 || code == 3) << "a won or lost battle, not " << code;
    // The loader appears twice, once on the way to the menu and once on the way to the battle.
    EXPECT_EQ(scenesStarted(), (std::vector<std::string>{"loading", "Menu", "loading", "Game"}));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(PlayCommand, ABrokenConfigurationStopsTheRunInTheStartUpSceneWithItsError) {
    ContentWithBrokenBuildFile content(dataDir.string() + "-content");
    ASSERT_TRUE(content.replaced);
    cmd.contentDir = content.dir.string();

    cmd.frames = 600;
    EXPECT_EQ(bs::Player::run(cmd), 1) << "a run the configuration stopped is a failure";
    EXPECT_TRUE(log.contains("quor_builds.txt: build_params: build_type field has invalid value!"));
    EXPECT_FALSE(log.contains("ran 600 frames")) << "the quit request ends the run";
    EXPECT_TRUE(log.contains("; scene \"SceneCustomCode\""));
    EXPECT_TRUE(scenesStarted().empty());

    // The second run shares this process with the first, so the static state and the log are
    // cleared; otherwise the first run's messages could satisfy the checks below.
    bs::test::freshGameProcess();
    log.clear();
    // Removes the frame limit, so this run is governed by autoplay alone.
    cmd.frames.reset();
    cmd.autoplay = true;
    EXPECT_EQ(bs::Player::run(cmd), 2) << "no battle is a failed autoplay";
    EXPECT_TRUE(log.contains("quor_builds.txt: build_params: build_type field has invalid value!"));
    EXPECT_TRUE(log.contains("was never reached (scene \"SceneCustomCode\")"));
}

}  // namespace
