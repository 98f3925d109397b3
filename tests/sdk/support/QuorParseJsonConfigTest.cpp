#include "sdk/support/QuorParseJsonConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Application.h"
#include "platform/net/StreamingData.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "support/TestWorld.h"

using namespace QuorConfigsParser;
namespace fs = std::filesystem;

namespace {

class QuorParseJsonConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuorConfigFiles::ResetState();
        // A failed read requests quitting, and that request is static, so it must not carry over
        // between tests.
        bs::Application::clearQuitRequest();
    }
    void TearDown() override {
        bs::StreamingData::resetPath();
        QuorConfigFiles::ResetState();
        bs::Application::clearQuitRequest();
    }

    QuorParseJsonConfig& addParser() {
        return world.create(QuorParseJsonConfig::kObjectName).addComponent<QuorParseJsonConfig>();
    }

    // A copy of the shipped files in a folder of the test's own.
    std::string copyOfStreamingAssets() {
        // copy_file throws if the target already exists, so this can be called once per data
        // folder.
        const fs::path dir = fs::path(world.dataDir()) / "streaming";
        fs::create_directories(dir);
        const fs::path from = fs::path(bs::test::TestWorld::repositoryContentDir()) / "StreamingAssets";
        fs::copy_file(from / "quor_builds.txt", dir / "quor_builds.txt");
        fs::copy_file(from / "quor_project.txt", dir / "quor_project.txt");
        return dir.string();
    }

    // Frames until the predicate holds; the requests run on worker threads, so frames are paced a little.
    template <class P>
    bool stepUntil(P predicate) {
        // The predicate is tested before the first frame, so a condition that already holds costs
        // no step. After 2000 frames the loop gives up and the last test of the predicate decides
        // the result.
        for (int i = 0; i < 2000 && !predicate(); ++i) {
            world.step();
            if (!predicate()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }

    bs::test::LogCapture log;
    bs::test::TestWorld world;
};

// One step is enough for a plain path: both files are parsed and the callback has run by the time
// it returns.
TEST_F(QuorParseJsonConfigTest, LocalFilesAreReadWithinTheStart) {
    int calls = 0;
    QuorConfigFiles::isParseEnd([&] { ++calls; });
    QuorParseJsonConfig& parser = addParser();
    world.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(QuorConfigFiles::isInit);
    EXPECT_TRUE(QuorConfigFiles::parsingBuildParams);
    EXPECT_TRUE(QuorConfigFiles::parsingProjectInfo);
    EXPECT_EQ(QuorParseJsonConfig::instance.get(), &parser);
    EXPECT_TRUE(parser.gameObject().survivesSceneLoads());
    EXPECT_EQ(QuorConfigFiles::GetQuorBuildParams()->bundle, "com.broadside.game");
    EXPECT_TRUE(log.errors().empty());
    // Further frames must not announce the end a second time.
    world.runFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(QuorParseJsonConfigTest, ASecondCopyDestroysItsObject) {
    QuorParseJsonConfig& first = addParser();
    world.step();
    bs::GameObject& secondObject = world.create(QuorParseJsonConfig::kObjectName);
    const bs::Ref<bs::GameObject> second(&secondObject);
    secondObject.addComponent<QuorParseJsonConfig>();
    world.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(QuorParseJsonConfig::instance.get(), &first);
}

TEST_F(QuorParseJsonConfigTest, LocatorFilesFinishOnALaterFrame) {
    bs::StreamingData::setPath("file://" + copyOfStreamingAssets());
    int calls = 0;
    QuorConfigFiles::isParseEnd([&] { ++calls; });
    addParser();
    world.step();
    // Still 0 after the first step, which tells this route apart from the plain path.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(stepUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(QuorConfigFiles::GetQuorProjectInfo()->orientation, "p");
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(QuorParseJsonConfigTest, MissingFileIsAReadingErrorOnEitherPath) {
    for (const std::string& base : {world.dataDir() + "/none", "file://" + world.dataDir() + "/none"}) {
        // Clears what the previous pass left, so that the errors and the quit request checked
        // below belong to this path.
        QuorConfigFiles::ResetState();
        bs::Application::clearQuitRequest();
        log.clear();
        bs::StreamingData::setPath(base);
        bool called = false;
        QuorConfigFiles::isParseEnd([&] { called = true; });
        bs::GameObject& object = world.create(QuorParseJsonConfig::kObjectName);
        object.addComponent<QuorParseJsonConfig>();
        // Waits for two errors because the failure of one file does not keep the other from being
        // tried.
        ASSERT_TRUE(stepUntil([&] { return log.errors().size() >= 2; })) << base;
        for (const std::string& e : log.errors()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(e.rfind("QuorConfigParser: File reading error! Message: ", 0), 0u) << e;
        }
        EXPECT_TRUE(bs::Application::quitRequested());
        EXPECT_FALSE(called);
        // The parser is removed and the world stepped before the next pass; otherwise the next
        // parser would count as a second copy and be destroyed.
        bs::destroy(object);
        world.step();
    }
}

}  // namespace
