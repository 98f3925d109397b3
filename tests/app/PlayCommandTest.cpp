#include <gtest/gtest.h>

#include <filesystem>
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

class PlayCommand : public ::testing::Test {
protected:
    PlayCommand() : dataDir(fs::temp_directory_path() / ("broadside-play-" + std::to_string(::getpid()))) {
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
    EXPECT_EQ(scenesStarted(), (std::vector<std::string>{"loading", "Menu"}));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(PlayCommand, AutoplayEntersItsBattleThroughTheStartUpFlowAndTheLoaderAndFinishesIt) {
    cmd.autoplay = true;
    const int code = bs::Player::run(cmd);
    EXPECT_TRUE(code == 0 || code == 3) << "a won or lost battle, not " << code;
    EXPECT_EQ(scenesStarted(), (std::vector<std::string>{"loading", "Menu", "loading", "Game"}));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

}  // namespace
