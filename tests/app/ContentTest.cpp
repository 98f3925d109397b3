/*
 * Loads the shipped content files one by one, so a broken file is reported by its own name. The
 * fixture resets the static configuration and localisation state, parses the two configuration
 * files and ends the initialisation, because scenes expect that to be done. The tests then go
 * through the templates, the tuning records and the scenes, and check the build list against the
 * files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameTypes.h"
#include "platform/core/Asset.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/ContentError.h"
#include "platform/scene/ContentLoader.h"
#include "platform/scene/SceneManager.h"
#include "sdk/support/QuorConfigFiles.h"
#include "services/Localizator.h"
#include "support/StartupFlow.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> stems(const std::string& dir) {
    std::vector<std::string> out;
    // A folder that does not exist gives an empty list here, where the directory iterator would
    // throw.
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the order of loading the same on each
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Content : public ::testing::Test {
protected:
    // Scenes after the first find the configuration read, as they do in a run.
    Content() {
        bs::registerGameTypes();
        using QuorConfigsParser::QuorConfigFiles;
        // This state is static and shared by all tests in the process, so it is cleared before
        // parsing and again in the destructor.
        QuorConfigFiles::ResetState();
        Localizator::Reset();
        QuorConfigFiles::ParseBuildParams(readFile(dir + "/StreamingAssets/quor_builds.txt"));
        QuorConfigFiles::ParseProjectInfo(readFile(dir + "/StreamingAssets/quor_project.txt"));
        QuorConfigFiles::EndInit();
    }
    ~Content() override {
        QuorConfigsParser::QuorConfigFiles::ResetState();
        Localizator::Reset();
    }
    // Declared before the world, so it already captures while the world starts and still exists
    // while the world is torn down.
    bs::test::LogCapture log;
    // The start-up scene's services reach the plugin as they are made.
    bs::test::TestWorld world{bs::test::startupOptions("")};
    const std::string dir = bs::test::TestWorld::repositoryContentDir();
};

TEST_F(Content, EveryTemplateLoads) {
    for (const auto& name : stems(dir + "/templates")) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(bs::AssetDatabase::instance().loadTemplate(name));
    }
}

TEST_F(Content, EveryDataAssetLoads) {
    for (const auto& name : stems(dir + "/tuning")) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(bs::AssetDatabase::instance().loadDataAsset(name, typeid(bs::Asset)));
    }
}

TEST_F(Content, EverySceneFileLoadsWithoutErrors) {
    for (const auto& name : stems(dir + "/scenes")) {
        SCOPED_TRACE(name);
        // Errors are judged per scene, so those of the previous file must be gone first.
        log.clear();
        EXPECT_NO_THROW(bs::ContentLoader::loadScene(dir + "/scenes/" + name + ".json"));
        EXPECT_TRUE(log.errors().empty()) << (log.errors().empty() ? "" : log.errors()[0]);
        // The loaded scene is replaced by an empty one and a frame is run, so the next file does
        // not load on top of this one's objects.
        world.engine().unloadScene(world.engine().activeScene().handle);
        world.engine().setActiveScene(world.engine().createScene("Empty", -1));
        world.step();
    }
}

TEST_F(Content, TheBuildListNamesExistingScenesInOrder) {
    const auto& build = bs::SceneManager::buildList();
    // Comparing whole vectors checks the order and the length as well as the names.
    ASSERT_EQ(build, (std::vector<std::string>{"SceneCustomCode", "loading", "Menu", "Game"}));
    for (const auto& s : build) EXPECT_TRUE(fs::exists(dir + "/scenes/" + s + ".json")) << s;
}

}  // namespace
