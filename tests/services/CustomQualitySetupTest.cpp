/*
 * Checks how a quality preset is picked from the device's memory and applied to the quality level
 * and the texture limit. The fixture writes the two configuration files into a streaming folder of
 * its own, startSetup() adds the component and runs a frame, and the setup has the configuration
 * read before it applies a preset. Parsed configuration, setup flags and quality settings are
 * static, so reset() clears them around each test and newProcess() does so within one.
 */
#include "services/CustomQualitySetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Application.h"
#include "platform/gui/GuiContext.h"
#include "platform/net/StreamingData.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Screen.h"
#include "sdk/support/QuorConfigFiles.h"
#include "sdk/support/QuorParseJsonConfig.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using CustomQualitySetup::CustomQualitySetting;
using QuorConfigsParser::QuorConfigFiles;

const char* kBuilds = R"({"build_params": [{"bundle": "com.test", "innerID": "t", "platform": "android",
  "language": ["EN"], "payment": "google", "has_banner": false, "build_type": "release"}]})";

// The argument is pasted in front of "banner_method", so it has to be empty or a complete member
// that ends with a comma, as kPresets does; otherwise the result is not valid JSON.
std::string project(const std::string& qualitySettings) {
    return R"({"project_info": {"available_languages": ["EN"], )" + qualitySettings +
           R"("banner_method": "none", "banner_position": {"x": "center", "y": "bottom"},
           "orientation": "p", "resolutions": []}})";
}

// Presets of the examples, listed out of order: the setup sorts them by memory.
const std::string kPresets = R"("quality_settings": [
    {"ram": 4096, "quality_level": 2, "master_texture_limit": 0},
    {"ram": 1024, "quality_level": 0, "master_texture_limit": 2},
    {"ram": 2048, "quality_level": 1, "master_texture_limit": 1}], )";

class CustomQualitySetupTest : public testing::Test {
protected:
    CustomQualitySetupTest() {
        streaming = fs::path(world.dataDir()) / "StreamingAssets";
        fs::create_directories(streaming);
        std::ofstream(streaming / "quor_builds.txt") << kBuilds;
        writeProject(kPresets);
        bs::StreamingData::setPath(streaming.string());
    }
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        bs::StreamingData::resetPath();
        bs::Screen::setSize(1280, 720);
        bs::Application::setIsDebugBuild(false);
    }
    // The three kinds of static state go together: a configuration still marked as read, or a
    // setup still marked as run, would carry over into the next test.
    static void reset() {
        QuorConfigFiles::ResetState();
        CustomQualitySetup::CustomQualitySetup::ResetStatics();
        bs::QualitySettings::reset();
    }
    // As if the process started again: no setup has run and the configuration is unread.
    void newProcess() {
        reset();
        // The configuration reader's object outlives the setup that started it, so it is removed
        // by name. The frame after it lets the removal finish before a new setup looks for a
        // reader.
        if (bs::GameObject* parser = world.find("QuorConfigsParser")) world.engine().destroy(*parser);
        world.step();
    }
    // Replaces the whole file, so it has an effect only before the configuration is read.
    void writeProject(const std::string& presets) {
        std::ofstream(streaming / "quor_project.txt") << project(presets);
    }

    CustomQualitySetup::CustomQualitySetup& startSetup(bool customMode = false) {
        bs::GameObject& go = world.create("CustomQualitySetup");
        auto& setup = go.addComponent<CustomQualitySetup::CustomQualitySetup>();
        // Set after the component is added but before the frame in which it starts, so the
        // start-up sees it.
        setup.CustomMode = customMode;
        world.step();
        return setup;
    }

    // The state before the setup runs: a level and a limit none of the presets uses.
    static void presetEngine() {
        bs::QualitySettings::setQualityLevel(4);
        bs::QualitySettings::setMasterTextureLimit(3);
    }

    bs::test::TestWorld world;
    fs::path streaming;
};

// The number in the info text counts the presets whose memory is at most the device's, and it is
// also the index of the preset applied. At 3000 MB two presets (1024 and 2048) qualify, so index
// 2, the 4096 one, is used. At 8000 MB all three qualify; index 3 is past the end and the last
// preset is applied, though the text still says 3. The limit itself counts: 1024 gives 1 and 1023
// gives 0.
TEST_F(CustomQualitySetupTest, PresetIsChosenByTheDevicesMemory) {
    struct Case {
        int memory;
        const char* info;
        int level;
        int textureLimit;
    };
    for (const Case& c : {Case{3000, "RAM: 3000 Level 2", 2, 0}, Case{8000, "RAM: 8000 Level 3", 2, 0},
                          Case{1024, "RAM: 1024 Level 1", 1, 1}, Case{1023, "RAM: 1023 Level 0", 0, 2},
                          Case{0, "RAM: 0 Level 0", 0, 2}, Case{4095, "RAM: 4095 Level 2", 2, 0}}) {
        newProcess();
        // Has to follow newProcess(), whose reset would undo it. Starting from 4 and 3 shows that
        // both values were really written.
        presetEngine();
        bs::Application::setSystemMemorySizeMb(c.memory);
        auto& setup = startSetup();
        EXPECT_EQ(setup.testInfo, c.info) << c.memory;
        EXPECT_EQ(bs::QualitySettings::getQualityLevel(), c.level) << c.memory;
        EXPECT_EQ(bs::QualitySettings::masterTextureLimit(), c.textureLimit) << c.memory;
        EXPECT_EQ(setup.customQualitySettings,
                  (std::vector<CustomQualitySetting>{{1024, 0, 2}, {2048, 1, 1}, {4096, 2, 0}}));
        world.engine().destroy(setup.gameObject());
    }
}

TEST_F(CustomQualitySetupTest, CustomModeLeavesTheTextureLimitAlone) {
    // 1500 MB lies above one preset, so index 1 is chosen in both halves of the test: level 1 with
    // a texture limit of 1.
    bs::Application::setSystemMemorySizeMb(1500);
    presetEngine();
    startSetup(true);
    EXPECT_EQ(bs::QualitySettings::getQualityLevel(), 1);
    EXPECT_EQ(bs::QualitySettings::masterTextureLimit(), bs::QualitySettings::levels()[1].masterTextureLimit)
        << "the quality level brings its own limit; the preset's 1 is not applied";

    // Pushed by the start-up host, the host's value wins over the scene's.
    newProcess();
    presetEngine();
    // Set after newProcess(), which resets the statics, and before the component starts, which is
    // when they are taken over.
    CustomQualitySetup::CustomQualitySetup::customCodeEnable = true;
    CustomQualitySetup::CustomQualitySetup::ccCustomMode = false;
    auto& setup = startSetup(true);
    EXPECT_FALSE(setup.CustomMode);
    EXPECT_EQ(bs::QualitySettings::masterTextureLimit(), 1);
}

TEST_F(CustomQualitySetupTest, NoPresetsChangeNothing) {
    writeProject("");
    presetEngine();
    auto& setup = startSetup();
    // Without this check the unchanged values below would also fit a configuration that was never
    // read.
    ASSERT_TRUE(QuorConfigFiles::isInit) << "the configuration was read";
    EXPECT_EQ(setup.testInfo, "");
    EXPECT_EQ(bs::QualitySettings::getQualityLevel(), 4);
    EXPECT_EQ(bs::QualitySettings::masterTextureLimit(), 3);
}

TEST_F(CustomQualitySetupTest, OneSetupPerProcessAndItSurvivesSceneLoads) {
    bs::Application::setSystemMemorySizeMb(3000);
    auto& first = startSetup();
    EXPECT_TRUE(first.gameObject().survivesSceneLoads());
    EXPECT_NE(world.find("QuorConfigsParser"), nullptr) << "the setup starts the configuration reader";

    // A level that 3000 MB would not give: had the second copy run, it would have set 2 again.
    bs::QualitySettings::setQualityLevel(5);
    const bs::Ref<bs::GameObject> second(&world.create("CustomQualitySetup (2)"));
    second->addComponent<CustomQualitySetup::CustomQualitySetup>();
    world.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(bs::QualitySettings::getQualityLevel(), 5);

    // Even with the first one gone, a later copy does not run again.
    world.engine().destroy(first.gameObject());
    world.step();
    const bs::Ref<bs::GameObject> third(&world.create("CustomQualitySetup (3)"));
    third->addComponent<CustomQualitySetup::CustomQualitySetup>();
    world.step();
    EXPECT_FALSE(third);
}

TEST_F(CustomQualitySetupTest, ASetupGoneBeforeTheConfigurationArrivesChangesNothing) {
    // A configuration behind a locator arrives on a later frame.
    bs::StreamingData::setPath("file://" + streaming.string());
    presetEngine();
    bs::GameObject& go = world.create("CustomQualitySetup");
    go.addComponent<CustomQualitySetup::CustomQualitySetup>();
    world.step();
    world.engine().destroy(go);
    // Reading goes on outside the frame loop, so each step is followed by a short sleep to give it
    // time. The bound of 2000 rounds, at least two seconds, ends the wait if nothing arrives.
    for (int i = 0; i < 2000 && !QuorConfigFiles::isInit; ++i) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(QuorConfigFiles::isInit);
    EXPECT_EQ(bs::QualitySettings::getQualityLevel(), 4);
}

TEST_F(CustomQualitySetupTest, DebugBoxShowsTheInfoInDebugBuilds) {
    bs::Application::setSystemMemorySizeMb(3000);
    auto& setup = startSetup();
    bs::Screen::setSize(800, 600);
    bs::GuiContext gui;
    // The release pass comes first, so a box found in it could not be left over from a debug pass.
    for (bool debug : {false, true}) {
        bs::Application::setIsDebugBuild(debug);
        gui.beginPass(800, 600, 1.f / 60);
        setup.onGui();
        gui.endPass();
        const bs::GuiWidgetRecord* box = gui.findWidget(bs::GuiWidgetKind::Box, "RAM: 3000 Level 2");
        if (!debug) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->rect, bs::GuiRect(0, 0, 400, 40));
    }
}

}  // namespace
