/*
 * Tests the loader that fetches a scene bundle from the streaming folder, checks it against its
 * description, stores it in the cache and then opens the next scene. The fixture builds a real
 * bundle, writes a matching info.json and connects the loader's static events, logger and scene
 * name to its own members. runLoader() adds the loader to a host object and steps until the
 * component removes itself; the tests then compare the log, the events, the cache and the active
 * scene. Separate tests without the fixture cover the size and speed formulas, the platform paths
 * and the bundle that comes with the content.
 */
#include "services/CustomResourcesManagerAssetBundles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/bundle/AssetBundleBuilder.h"
#include "platform/bundle/AssetBundleCache.h"
#include "platform/bundle/BundleCacheStore.h"
#include "platform/bundle/Crc32.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/net/StreamingData.h"
#include "platform/scene/SceneManager.h"
#include "sdk/support/QuorLogger.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Loader = CustomCode::CustomResourcesManagerAssetBundles;
using SizeUnit = Loader::SizeUnit;

// Read in binary so that sizes and checksums fit the bytes on disk. A file that cannot be opened
// gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A content tree of plain scenes ("Menu" among them), so that the test does not depend on the game's.
struct PlainContent {
    PlainContent() {
        // mkdtemp() replaces the X characters in place, so the template has to be a writable
        // string. The result is a new folder, which keeps runs side by side from sharing one.
        std::string pattern = (fs::temp_directory_path() / "broadside-bundle-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / "scenes");
        std::ofstream(root / "build.json") << R"({"scenes": ["SceneCustomCode", "loading", "Menu"]})";
        for (const char* name : {"SceneCustomCode", "loading", "Menu"})
            std::ofstream(root / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
    }
    ~PlainContent() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    bs::test::TestWorld::Options options() const {
        bs::test::TestWorld::Options o;
        o.contentDir = root.string();
        return o;
    }
    fs::path root;
};

class AssetBundleLoaderTest : public testing::Test {
protected:
    AssetBundleLoaderTest() {
        streaming = fs::path(world.dataDir()) / "StreamingAssets";
        folder = streaming / "AssetBundles" / "Linux";
        fs::create_directories(folder);
        std::string error;
        EXPECT_TRUE(bs::AssetBundleBuilder::build(
            folder / "package",
            {{"Assets/Scenes/Bonus.json", R"({"objects": [{"name": "Treasure chest"}]})"},
             {"Assets/Scenes/Arena.json", R"({"objects": []})"}},
            error))
            << error;
        // The description is derived from the finished file, since the size and the checksum are
        // known only after the build. Tests that need a mismatch overwrite it later.
        const std::string bytes = readFile(folder / "package");
        writeInfo(std::to_string(bytes.size()), "1", std::to_string(bs::Crc32::of(bytes)));
        bs::StreamingData::setPath(streaming.string());
    }
    // The loader reads these statics while it runs, so they have to be set before one is created.
    // The callbacks hold this, and the logger pointer leads to a member of the fixture.
    void SetUp() override {
        bs::Application::setIsEditor(false);
        bs::Application::setPlatform(bs::RuntimePlatform::LinuxPlayer);
        Loader::nextSceneName = "Bonus";
        Loader::quorLogger = &logger;
        Loader::loadingProgress.subscribe(this, 1, [this](float p) { progress.push_back(p); });
        Loader::loadingSpeed.subscribe(this, 2, [this](std::string s) { speeds.push_back(std::move(s)); });
        Loader::loadingTime.subscribe(this, 3, [this](std::string s) { times.push_back(std::move(s)); });
    }
    // Drops the callbacks and the logger pointer before the fixture they lead to is destroyed.
    void TearDown() override {
        Loader::loadingProgress.reset();
        Loader::loadingSpeed.reset();
        Loader::loadingTime.reset();
        Loader::quorLogger = nullptr;
        Loader::nextSceneName.clear();
        Loader::outputPath.clear();
        bs::StreamingData::resetPath();
        bs::Application::setIsEditor(false);
    }

    // The values are put into the JSON as they are, without quotes, so the caller passes text that
    // is a number.
    void writeInfo(const std::string& size, const std::string& version, const std::string& checksum) {
        std::ofstream(folder / "info.json")
            << "{\"size\": " << size << ", \"version\": " << version << ", \"checksum\": " << checksum << "}";
    }

    // The start-up host's object with the loader added, run until the loader has gone.
    bs::Ref<bs::GameObject> runLoader() {
        // Emptied on each run, so that a test running the loader twice sees the events of the last
        // run alone.
        progress.clear();
        speeds.clear();
        times.clear();
        const bs::Ref<bs::GameObject> host(&world.create("CustomResourcesManager"));
        // The loader opens another scene at the end; without this the host would go with the old
        // scene, and the checks on it would fail.
        world.engine().dontDestroyOnLoad(*host);
        host->addComponent<Loader>();
        // Ends when the component is gone or the host itself is. The sleep gives work outside the
        // frame loop time to move on, and 20000 rounds of 200 microseconds limit the wait to
        // roughly four seconds plus the frames themselves.
        for (int i = 0; i < 20000 && host && host->getComponent<Loader>(); ++i) {
            world.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(host && host->getComponent<Loader>() == nullptr) << "the loader did not finish";
        world.step();
        return host;
    }

    // The order matters: world is built from content.options(), so the folder has to exist first,
    // and members are destroyed in reverse, so it is removed after the world has closed.
    PlainContent content;
    bs::test::TestWorld world{content.options()};
    bs::test::LogCapture log;
    QuorLogging::QuorLogger logger = QuorLogging::QuorLogger::GetInstance("CustomResourceManager: ");
    fs::path streaming, folder;
    std::vector<float> progress;
    std::vector<std::string> speeds, times;
};

TEST_F(AssetBundleLoaderTest, CopiesTheBundleLogsItsScenesAndOpensTheNextScene) {
    const bs::Ref<bs::GameObject> host = runLoader();
    const auto bytes = fs::file_size(folder / "package");
    EXPECT_EQ(Loader::outputPath, folder.string());
    EXPECT_TRUE(log.contains("CustomResourceManager: AssetBundle size: "));
    // The unit in the log depends on how large the built file came out: from 1024 bytes on it is
    // given in KB.
    EXPECT_TRUE(log.contains(bytes >= 1024 ? " KB, version: 1" : " B, version: 1"));
    EXPECT_TRUE(
        log.contains("CustomResourceManager: AssetBundle successfully cached: \n/Bonus.json\n/Arena.json\n"));
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_FALSE(progress.empty());
    // Speed and time are raised together with the progress, one of each per step.
    EXPECT_EQ(speeds.size(), progress.size());
    EXPECT_EQ(times.size(), progress.size());
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Bonus");
    EXPECT_NE(world.find("Treasure chest"), nullptr);
    EXPECT_TRUE(host) << "the host's object stays";
    EXPECT_TRUE(bs::AssetBundleCache::isVersionCached((folder / "package").string(), 1,
                                                      bs::Crc32::of(readFile(folder / "package"))));
}

TEST_F(AssetBundleLoaderTest, CachedBundleRaisesNoProgressAndOpensTheNextScene) {
    runLoader();
    // Shows that the first run really copied, so the silence of the second run means that the
    // cache was used.
    ASSERT_FALSE(progress.empty());
    // Moves away from "Bonus", which the first run opened; otherwise the last check would hold
    // without the second run doing anything.
    ASSERT_TRUE(world.loadScene("Menu"));
    log.clear();
    runLoader();
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(speeds.empty());
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(log.contains("AssetBundle successfully cached: "));
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Bonus");
}

// The second run would be silent if it found the cached copy, as in the test above. Progress after
// it shows that the copy was thrown away first.
TEST_F(AssetBundleLoaderTest, InTheEditorTheCacheIsClearedFirst) {
    runLoader();
    bs::Application::setIsEditor(true);
    runLoader();
    EXPECT_FALSE(progress.empty()) << "copied again";
}

TEST_F(AssetBundleLoaderTest, BrokenDescriptionKeysAreLoggedAndLoadingGoesOn) {
    struct Case {
        const char* what;
        std::string info;
        std::vector<std::string> errors;
    };
    // Each row gives a description and the errors it must log, in order. A value of the wrong type
    // or a negative checksum is reported like an absent key, and an array in place of the object
    // reports all three keys. The loader then goes on with version 1 and still opens the bundle.
    const std::vector<Case> cases = {
        {"version not a number",
         R"({"size": 2048, "version": "one", "checksum": 0})",
         {"CustomResourceManager: Key 'version' not found at info.json!\n"}},
        {"no size",
         R"({"version": 1, "checksum": 0})",
         {"CustomResourceManager: Key 'size' not found at info.json!\n"}},
        {"negative checksum",
         R"({"size": 1, "version": 1, "checksum": -5})",
         {"CustomResourceManager: Key 'checksum' not found at info.json!\n"}},
        {"not an object",
         "[1, 2]",
         {"Key 'size' not found at info.json!\n", "Key 'version' not found at info.json!\n",
          "Key 'checksum' not found at info.json!\n"}},
    };
    for (const Case& c : cases) {
        log.clear();
        std::ofstream(folder / "info.json") << c.info;
        // A copy cached by the row before would be taken without a load, so each row starts with
        // an empty cache.
        bs::AssetBundleCache::clearCache();
        runLoader();
        const auto errors = log.errors();
        // An assert, since the loop below uses the same index for both lists.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.what;
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << c.what << ": " << errors[i];
        EXPECT_TRUE(log.contains("version: 1")) << c.what;
        EXPECT_EQ(bs::SceneManager::activeScene().name, "Bonus") << c.what;
        // Leaves "Bonus" again, so that the next row has to open it anew.
        ASSERT_TRUE(world.loadScene("Menu"));
    }
}

TEST_F(AssetBundleLoaderTest, WrongChecksumIsLoggedNothingIsCachedAndTheNextSceneStillOpens) {
    const std::string bytes = readFile(folder / "package");
    // One more than the true checksum always differs from it, even where the unsigned sum wraps
    // round to 0.
    const std::uint32_t wrong = bs::Crc32::of(bytes) + 1;
    writeInfo(std::to_string(bytes.size()), "1", std::to_string(wrong));
    // "Bonus" exists only inside the bundle, which is going to be rejected, so the next scene has
    // to be one of the plain content.
    Loader::nextSceneName = "Menu";
    runLoader();
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CustomResourceManager: AssetBundle 'package' was rejected: CRC mismatch"),
              std::string::npos)
        << errors[0];
    EXPECT_FALSE(bs::AssetBundleCache::isVersionCached((folder / "package").string(), 1, 0));
    EXPECT_FALSE(bs::SceneManager::hasScene("Bonus"));
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Menu");
}

TEST_F(AssetBundleLoaderTest, MissingDescriptionOrBundleAreLogged) {
    fs::remove(folder / "info.json");
    // One error covers the unreadable file; the absent keys are not reported on top of it. Size 0
    // and version 1 are the values used in their place.
    runLoader();
    EXPECT_EQ(log.errors().size(), 1u) << "the description's read error";
    EXPECT_TRUE(log.contains("CustomResourceManager: AssetBundle size: 0 B, version: 1"));
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Bonus") << "without a checksum any bundle is taken";

    log.clear();
    fs::remove(folder / "package");
    // The first half cached the bundle. Without clearing it, the loader could take that copy and
    // would not notice that the file is gone.
    bs::AssetBundleCache::clearCache();
    Loader::nextSceneName = "Menu";
    runLoader();
    // The first error is again about the description, the second about the bundle itself.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[1].find("could not be read from"), std::string::npos) << log.errors()[1];
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Menu");
}

// A cache that cannot be asked is reported twice, to the engine log as an error and through the
// host's logger, and loading goes on.
TEST_F(AssetBundleLoaderTest, UnreadableCacheIsLoggedAndTheNextSceneStillOpens) {
    writeInfo("100", "1", "0");
    const fs::path blocked = bs::BundleCacheStore(bs::AssetBundleCache::directory())
                                 .bundleDirectory((folder / "package").string());
    // The parent folders have to exist before the file can be written. A plain file in the place
    // where the cache needs a folder makes its lookup fail.
    fs::create_directories(blocked.parent_path());
    std::ofstream(blocked) << "a file where the bundle's folder belongs";
    std::vector<std::pair<bs::LogType, std::string>> entries;
    // The log type is kept beside the text because the test has to tell an error from an
    // exception, and the order of the entries counts as well. The callback refers to a local list,
    // so it is unsubscribed before the list goes.
    bs::Log::messageReceived().subscribe(
        this, 9,
        [&entries](const std::string& m, const std::string&, bs::LogType k) { entries.emplace_back(k, m); });
    Loader::nextSceneName = "Menu";
    runLoader();
    bs::Log::messageReceived().unsubscribe(this, 9);

    // rfind() with position 0 matches at the start of the text only, which makes it a test for the
    // prefix.
    const auto loaderLine = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.second.rfind("CustomResourceManager: AssetBundle loading error!\n", 0) == 0;
    });
    ASSERT_NE(loaderLine, entries.end());
    // Ensures that there is an entry before the loader's line, which the next statement steps back
    // to.
    ASSERT_NE(loaderLine, entries.begin());
    const auto& engineLine = *(loaderLine - 1);
    EXPECT_EQ(engineLine.first, bs::LogType::Error);
    // The loader's line is its own heading followed by the engine's text, unchanged.
    EXPECT_EQ(loaderLine->second, "CustomResourceManager: AssetBundle loading error!\n" + engineLine.second);
    for (const auto& e : entries) EXPECT_NE(e.first, bs::LogType::Exception) << e.second;
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Menu");
}

TEST_F(AssetBundleLoaderTest, BundleWithoutScenesIsReportedEmpty) {
    std::string error;
    // Overwrites the fixture's bundle with one that holds no scenes. The description gets checksum
    // 0, with which the bundle is accepted unchecked, so the empty list is what gets reported.
    ASSERT_TRUE(bs::AssetBundleBuilder::build(folder / "package", {}, error)) << error;
    writeInfo("100", "2", "0");
    Loader::nextSceneName = "Menu";
    runLoader();
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"CustomResourceManager: AssetBundle is empty!"}));
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Menu");
}

TEST_F(AssetBundleLoaderTest, WithoutTheHostsLoggerNothingIsWrittenAndTheWorkIsDone) {
    Loader::quorLogger = nullptr;
    // Takes the description away so that there is something to report. The streaming path contains
    // the searched word too, so a read error that named the file would also be caught below.
    fs::remove(folder / "info.json");
    runLoader();
    for (const auto& l : log.lines()) EXPECT_EQ(l.find("AssetBundle"), std::string::npos) << l;
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Bonus");
}

// The first loader to start becomes Instance. A later one removes just its own component, since
// the object it sits on belongs to the host.
TEST_F(AssetBundleLoaderTest, ASecondLoaderGoesAndLeavesTheHostObject) {
    bs::GameObject& host = world.create("CustomResourcesManager");
    auto& first = host.addComponent<Loader>();
    world.step();
    ASSERT_EQ(Loader::Instance.get(), &first);
    const bs::Ref<bs::GameObject> other(&world.create("Other host"));
    other->addComponent<Loader>();
    world.step();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getComponent<Loader>(), nullptr);
    EXPECT_EQ(Loader::Instance.get(), &first);
}

TEST_F(AssetBundleLoaderTest, DisablingTheLoaderDropsItsRequest) {
    Loader::nextSceneName = "Menu";
    bs::GameObject& host = world.create("CustomResourcesManager");
    auto& loader = host.addComponent<Loader>();
    // Steps until the request exists, because disabling the loader earlier would not test that the
    // request is dropped.
    for (int i = 0; i < 20000 && !loader.www; ++i) {
        world.step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(loader.www);
    loader.setEnabled(false);
    EXPECT_FALSE(loader.www);
    // Five more frames give a request that was still alive the chance to finish and open "Menu".
    world.runFrames(5);
    EXPECT_NE(bs::SceneManager::activeScene().name, "Menu");
}

TEST(AssetBundleLoaderFormulas, SizeIsConvertedToTheLargestUnitToTheNearestHundredth) {
    struct Case {
        double bytes;
        double size;
        SizeUnit unit;
    };
    // The size is divided by 1024 until it is below 1024 or the unit is GB, the last one: 5000000
    // / 1024 / 1024 = 4.768, shown as 4.77 MB, while 1024 GB stays as it is. 1152 / 1024 = 1.125
    // lies exactly between two hundredths and goes to the even one, 1.12. A negative size is left
    // in bytes.
    for (const Case& c :
         {Case{2048, 2, SizeUnit::KB}, Case{5000000, 4.77, SizeUnit::MB}, Case{1023, 1023, SizeUnit::B},
          Case{1024, 1, SizeUnit::KB}, Case{0, 0, SizeUnit::B}, Case{1152, 1.12, SizeUnit::KB},
          Case{1176, 1.15, SizeUnit::KB}, Case{5.0 * 1024 * 1024 * 1024, 5, SizeUnit::GB},
          Case{1024.0 * 1024 * 1024 * 1024, 1024, SizeUnit::GB}, Case{-5, -5, SizeUnit::B}}) {
        Loader loader;
        loader.size = c.bytes;
        loader.ConvertSize();
        EXPECT_DOUBLE_EQ(loader.size, c.size) << c.bytes;
        EXPECT_EQ(loader.sizeUnit, c.unit) << c.bytes;
    }
}

TEST(AssetBundleLoaderFormulas, SpeedAndRemainingTime) {
    struct Case {
        double size;
        float progress, time;
        int packages;
        const char* speed;
        const char* remaining;
    };
    // Sizes are in MB. For 10 at half progress after 3.01 s the speed is 5 / 3.01 = 1.66, shown as
    // 1.7 MB/s, and the 5 left take 3 s. Below 1 MB/s the factor to KB is 1000: 0.25 / 1.01 =
    // 0.2475 gives 247.5. With two packages the progress covers one of them, so 2.5 of 10 is done
    // at 2.475 MB/s and 7.5 is left, again about 3 s. With no progress or no size there is no
    // speed to divide by, hence the dashes.
    for (const Case& c :
         {Case{10, 0.5f, 3.01f, 1, "1.7 MB/s", "00:03"}, Case{0.5, 0.5f, 1.01f, 1, "247.5 KB/s", "00:01"},
          Case{100, 0.01f, 10.01f, 1, "99.9 KB/s", "16:31"}, Case{10, 0.f, 0.01f, 1, "0 KB/s", "--:--"},
          Case{0, 0.5f, 2.01f, 1, "0 KB/s", "--:--"}, Case{10, 1.f, 4.01f, 1, "2.5 MB/s", "00:00"},
          Case{10, 0.5f, 1.01f, 2, "2.5 MB/s", "00:03"}}) {
        Loader loader;
        loader.size = c.size;
        loader.currentLoadingTime = c.time;
        loader.packagesCount = c.packages;
        EXPECT_EQ(loader.SpeedText(c.progress), c.speed) << c.size << " " << c.progress;
        EXPECT_EQ(loader.TimeText(c.progress), c.remaining) << c.size << " " << c.progress;
    }
    // These values have exact binary forms, so they are true ties and test the rounding to the
    // even digit: 0.125 goes down and 0.375 goes up.
    EXPECT_EQ(Loader::RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(Loader::RoundHalfEven(0.375, 2), 0.38);
    EXPECT_EQ(Loader::RoundHalfEven(2.5, 0), 2);
}

TEST(AssetBundleLoaderPaths, PlatformFolderAndPrefix) {
    bs::test::TestWorld world;
    struct Case {
        bs::RuntimePlatform platform;
        bool editor;
        const char* folder;
        const char* prefix;
    };
    for (const Case& c : {Case{bs::RuntimePlatform::LinuxPlayer, false, "Linux", ""},
                          Case{bs::RuntimePlatform::Android, false, "Android", ""},
                          Case{bs::RuntimePlatform::WindowsPlayer, false, "Windows", ""},
                          Case{bs::RuntimePlatform::OSXPlayer, false, "OSX", "file://"},
                          Case{bs::RuntimePlatform::IPhonePlayer, false, "iOS", "file://"},
                          Case{bs::RuntimePlatform::WSAPlayerX64, false, "WSA", "file://"},
                          Case{bs::RuntimePlatform::LinuxEditor, true, "Linux", "file://"},
                          Case{bs::RuntimePlatform::Android, true, "Android", "file://"}}) {
        bs::Application::setPlatform(c.platform);
        bs::Application::setIsEditor(c.editor);
        const std::string folder = bs::Application::streamingAssetsPath() + "/AssetBundles/" + c.folder;
        EXPECT_EQ(Loader::GetPlatform(), c.folder);
        EXPECT_EQ(Loader::StreamingAssetsPathPrefix(), c.prefix) << c.folder;
        EXPECT_EQ(Loader::GetAssetBundlePath(false), c.prefix + folder) << c.folder;
        EXPECT_EQ(Loader::GetAssetBundlePath(true), folder) << c.folder;
    }
    bs::StreamingData::setPath("http://127.0.0.1:1/data");
    EXPECT_EQ(Loader::GetAssetBundlePath(false), "http://127.0.0.1:1/data/AssetBundles/Android")
        << "a streaming folder that is a locator gets no second prefix";
    bs::StreamingData::resetPath();
    bs::Application::setPlatform(bs::RuntimePlatform::LinuxPlayer);
    bs::Application::setIsEditor(false);
}

// The sample bundle shipped in the content: its description matches it and it loads.
TEST(AssetBundleContent, SampleBundleMatchesItsDescriptionAndLoads) {
    bs::test::TestWorld world;
    bs::test::LogCapture log;
    QuorLogging::QuorLogger logger = QuorLogging::QuorLogger::GetInstance("CustomResourceManager: ");
    bs::Application::setPlatform(bs::RuntimePlatform::LinuxPlayer);
    Loader::quorLogger = &logger;
    Loader::nextSceneName = "BonusCove";
    const fs::path folder = fs::path(bs::Application::streamingAssetsPath()) / "AssetBundles" / "Linux";
    const std::string bytes = readFile(folder / "package");
    ASSERT_FALSE(bytes.empty());
    const std::string info = readFile(folder / "info.json");
    // Compared as text, so the description has to keep exactly one space after each colon, besides
    // having the right numbers.
    EXPECT_NE(info.find("\"checksum\": " + std::to_string(bs::Crc32::of(bytes))), std::string::npos) << info;
    EXPECT_NE(info.find("\"size\": " + std::to_string(bytes.size())), std::string::npos) << info;
    // The sample is the same file for both platforms, so a change to one copy has to be made to
    // the other as well.
    EXPECT_EQ(
        readFile(fs::path(bs::Application::streamingAssetsPath()) / "AssetBundles" / "Android" / "package"),
        bytes);

    bs::GameObject& host = world.create("CustomResourcesManager");
    host.addComponent<Loader>();
    for (int i = 0; i < 20000 && host.getComponent<Loader>(); ++i) {
        world.step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    world.step();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(log.contains("AssetBundle successfully cached: \n/BonusCove.json\n"));
    EXPECT_EQ(bs::SceneManager::activeScene().name, "BonusCove");
    // The logger is a local of this test, so the static pointer is cleared before it goes out of
    // scope.
    Loader::quorLogger = nullptr;
    Loader::nextSceneName.clear();
}

}  // namespace
