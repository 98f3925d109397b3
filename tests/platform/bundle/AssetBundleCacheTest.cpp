/*
 * Drives the asset bundle cache from request to loaded scene. The fixture writes a bundle of two
 * scenes, and its tests request that bundle or others by path or HTTP address, with a version and
 * a checksum, then run frames until the request is done. They read the error, the bundle and
 * whether it came from the cache, and look into the cache folder for leftovers. Most cases build
 * on the entry an earlier request left, so the order of calls within a test matters. The last test
 * needs no world and checks how folder and entry names are derived.
 */
#include "platform/bundle/AssetBundleCache.h"

#include <gtest/gtest.h>

#include "BundleTestSupport.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/AssetBundleModule.h"
#include "platform/bundle/BundleCacheStore.h"
#include "platform/bundle/Crc32.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/http/HttpTestServer.h"

namespace bs {
namespace {

namespace fs = std::filesystem;
using test::cacheContents;
using test::HttpTestServer;
using test::runUntilDone;

// The members are built before the constructor body runs, so the world and its data folder exist
// when the bundle is written. Each test gets its own fixture object and therefore starts from a
// freshly written source.
class AssetBundleCacheTest : public testing::Test {
protected:
    AssetBundleCacheTest() {
        AssetBundleModule::install(world.engine());
        source = fs::path(world.dataDir()) / "StreamingAssets" / "AssetBundles" / "Linux" / "package";
        // The order of the two scenes matters: the first test expects getAllScenePaths to list
        // Bonus before Arena.
        test::writeBundle(source, {{"Assets/Scenes/Bonus.json", test::sceneWithObject("Treasure chest")},
                                   {"Assets/Scenes/Arena.json", test::sceneWithObject("Ring")}});
        // The bytes are kept so that a test can put the source back after overwriting it, or serve
        // the same bundle over HTTP.
        bytes = test::readBytes(source);
        // The checksum covers the whole bundle file, not the scenes inside it.
        crc = Crc32::of(bytes);
    }

    // Runs the request to its end, whether it succeeds or fails, so callers have to look at
    // error() or assetBundle(). A request that never ends is already recorded as a test failure by
    // runUntilDone.
    AssetBundleRequestPtr request(const std::string& locator, int version, std::uint32_t checksum) {
        auto r = AssetBundleCache::loadFromCacheOrDownload(locator, version, checksum);
        runUntilDone(world, *r);
        return r;
    }

    // A checksum of 0 matches an entry of that version whatever checksum it was stored under, so a
    // false result means the version has no usable entry at all.
    bool cachedAnyChecksum(const std::string& locator, int version) {
        return AssetBundleCache::isVersionCached(locator, version, 0);
    }

    test::TestWorld world{test::fixtureContent()};
    test::LogCapture log;
    fs::path source;
    std::string bytes;
    std::uint32_t crc = 0;
};

TEST_F(AssetBundleCacheTest, FirstRequestCopiesTheBundleSecondIsServedFromTheCache) {
    EXPECT_FALSE(AssetBundleCache::isVersionCached(source.string(), 1, crc));

    auto first = AssetBundleCache::loadFromCacheOrDownload(source.string(), 1, crc);
    EXPECT_FALSE(first->isDone()) << "a request completes on a later frame, never inside the call";
    ASSERT_TRUE(runUntilDone(world, *first));
    ASSERT_EQ(first->error(), "");
    ASSERT_TRUE(first->assetBundle());
    EXPECT_FALSE(first->servedFromCache());
    EXPECT_EQ(first->progress(), 1.f);
    EXPECT_EQ(first->assetBundle()->name(), "package");
    EXPECT_EQ(first->assetBundle()->crc(), crc);
    EXPECT_EQ(first->assetBundle()->getAllScenePaths(),
              (std::vector<std::string>{"Assets/Scenes/Bonus.json", "Assets/Scenes/Arena.json"}));
    EXPECT_TRUE(AssetBundleCache::isVersionCached(source.string(), 1, crc));
    EXPECT_TRUE(cachedAnyChecksum(source.string(), 1));
    // Version 2 was never requested, and the entry of version 1 must not answer for it.
    EXPECT_FALSE(cachedAnyChecksum(source.string(), 2));

    // The cached copy is what is used from now on, even with the source gone.
    fs::remove(source);
    // The source no longer exists, so only the cached copy can satisfy this request. It still
    // needs a frame to complete, just like a first one.
    auto second = AssetBundleCache::loadFromCacheOrDownload(source.string(), 1, crc);
    EXPECT_FALSE(second->isDone());
    ASSERT_TRUE(runUntilDone(world, *second));
    EXPECT_EQ(second->error(), "");
    EXPECT_TRUE(second->servedFromCache());
    ASSERT_TRUE(second->assetBundle());
    // Equal directories show that both requests use one entry and that no second copy was made.
    EXPECT_EQ(second->assetBundle()->directory(), first->assetBundle()->directory());
}

TEST_F(AssetBundleCacheTest, ScenesOfACachedBundleLoadByName) {
    auto r = request(source.string(), 1, crc);
    ASSERT_TRUE(r->assetBundle()) << r->error();
    // The test registers nothing itself: a completed request has already made the bundle's scenes
    // known by their short names.
    EXPECT_TRUE(SceneManager::hasScene("Bonus"));
    SceneManager::loadScene("Bonus");
    // The active scene is looked at only after a frame has run on the load request.
    world.step();
    EXPECT_EQ(SceneManager::activeScene().name, "Bonus");
    EXPECT_NE(world.find("Treasure chest"), nullptr);
    // The index -1 tells a bundle scene from the scenes of the build list, which have a position
    // there.
    EXPECT_EQ(SceneManager::activeScene().buildIndex, -1);
}

TEST_F(AssetBundleCacheTest, ChecksumMismatchIsRejectedAndNothingIsCached) {
    // Flipping one bit always gives a value different from crc, whatever the bundle's bytes are.
    const std::uint32_t wrong = crc ^ 0x1u;
    auto r = request(source.string(), 1, wrong);
    EXPECT_FALSE(r->assetBundle());
    EXPECT_NE(r->error().find("CRC mismatch"), std::string::npos) << r->error();
    // The error has to name both the expected and the actual checksum, each in decimal.
    EXPECT_NE(r->error().find("expected " + std::to_string(wrong)), std::string::npos) << r->error();
    EXPECT_NE(r->error().find(std::to_string(crc)), std::string::npos) << r->error();
    // Neither the wrong checksum nor any other may find an entry, and the scenes must not have
    // been registered either.
    EXPECT_FALSE(AssetBundleCache::isVersionCached(source.string(), 1, wrong));
    EXPECT_FALSE(cachedAnyChecksum(source.string(), 1));
    EXPECT_FALSE(SceneManager::hasScene("Bonus"));
    // Not even the scratch copy stays behind: only the bundle's (empty) folder.
    for (const auto& dir : cacheContents(AssetBundleCache::directory()))
        EXPECT_EQ(dir.find('/'), std::string::npos) << dir;

    // The same bundle with its right checksum is taken afterwards.
    auto again = request(source.string(), 1, crc);
    EXPECT_EQ(again->error(), "");
    // A cache hit here would mean that the rejected download had left an entry behind.
    EXPECT_FALSE(again->servedFromCache());
}

// Starts from one entry, version 1 with the original checksum, and then walks through requests
// that each depend on the entries made before them.
TEST_F(AssetBundleCacheTest, VersionAndChecksumBothKeyTheCache) {
    ASSERT_EQ(request(source.string(), 1, crc)->error(), "");
    // Builds a second bundle in a file of its own and keeps only its bytes. It has one scene
    // instead of two, so its checksum differs from crc.
    const std::string changed = [&] {
        test::writeBundle(fs::path(world.dataDir()) / "changed",
                          {{"Assets/Scenes/Bonus.json", test::sceneWithObject("Other")}});
        return test::readBytes(fs::path(world.dataDir()) / "changed");
    }();
    struct Case {
        const char* what;
        int version;
        const std::string* content;  // written to the source first when set
        bool anyChecksum;
        bool fromCache;
    };
    // The order of the cases is part of the test. Version 1 with checksum 0 finds the entry made
    // above. Version 2 is copied once and then found. Changed content under version 2 has a new
    // checksum and is copied again. Putting the old bytes back finds the entry of the second case,
    // which shows that two contents of one version are kept side by side.
    for (const Case& c :
         {Case{"same version, any checksum", 1, nullptr, true, true},
          Case{"new version", 2, nullptr, false, false}, Case{"new version again", 2, nullptr, false, true},
          Case{"new content under version 2", 2, &changed, false, false},
          Case{"old content under version 2", 2, &bytes, false, true}}) {
        if (c.content) test::writeBytes(source, *c.content);
        // Computed after the source may have been rewritten, so it belongs to the content this
        // request will read.
        const std::uint32_t checksum = c.anyChecksum ? 0 : Crc32::of(test::readBytes(source));
        auto r = request(source.string(), c.version, checksum);
        EXPECT_EQ(r->error(), "") << c.what;
        EXPECT_EQ(r->servedFromCache(), c.fromCache) << c.what;
    }
    EXPECT_TRUE(AssetBundleCache::isVersionCached(source.string(), 2, crc));
    EXPECT_TRUE(AssetBundleCache::isVersionCached(source.string(), 2, Crc32::of(changed)));
    // The changed content was only requested under version 2, so version 1 must not know its
    // checksum.
    EXPECT_FALSE(AssetBundleCache::isVersionCached(source.string(), 1, Crc32::of(changed)));
}

TEST_F(AssetBundleCacheTest, ReadFailuresAndInvalidBundlesAreReportedAndNotCached) {
    const fs::path dir = fs::path(world.dataDir()) / "other";
    test::writeBytes(dir / "garbage", "definitely not a zip");
    test::writeBytes(dir / "empty", "");
    struct Case {
        fs::path file;
        const char* reason;
    };
    // The last case passes the folder itself as a bundle. There only the bundle name in the error
    // is checked, not the reason.
    for (const Case& c :
         {Case{dir / "missing", "could not be read from"},
          Case{dir / "garbage", "is not a valid asset bundle"},
          Case{dir / "empty", "is not a valid asset bundle"}, Case{dir, "AssetBundle 'other'"}}) {
        auto r = request(c.file.string(), 1, 0);
        EXPECT_FALSE(r->assetBundle()) << c.file;
        EXPECT_NE(r->error().find(c.reason), std::string::npos) << c.file << ": " << r->error();
        // Asked without a checksum, so an entry stored under any checksum would be noticed.
        EXPECT_FALSE(cachedAnyChecksum(c.file.string(), 1)) << c.file;
    }
}

TEST_F(AssetBundleCacheTest, BundlesComeOverHttpAndAreFetchedOnce) {
    HttpTestServer server;
    // Serves the very bytes crc was computed from, so the checksum also holds for the downloaded
    // copy.
    server.setRoute("/AssetBundles/Linux/package", HttpTestServer::Response{200, {}, bytes});
    const std::string url = server.url("/AssetBundles/Linux/package");

    auto first = request(url, 3, crc);
    ASSERT_EQ(first->error(), "");
    EXPECT_EQ(first->assetBundle()->getAllScenePaths().size(), 2u);
    auto second = request(url, 3, crc);
    EXPECT_TRUE(second->servedFromCache());
    // The server's count shows that the second request did not fetch the bundle again,
    // independently of what servedFromCache reports.
    EXPECT_EQ(server.requestCount("/AssetBundles/Linux/package"), 1u);

    // An HTTP error status fails the request, and its body must not end up as a cache entry.
    auto missing = request(server.url("/status/404"), 1, 0);
    EXPECT_NE(missing->error().find("404"), std::string::npos) << missing->error();
    EXPECT_FALSE(cachedAnyChecksum(server.url("/status/404"), 1));
}

TEST_F(AssetBundleCacheTest, ProgressIsPublishedWhileTheBundleArrives) {
    HttpTestServer server;
    auto r = AssetBundleCache::loadFromCacheOrDownload(server.url("/gated"), 1, 0);
    bool partial = false;
    // Waits until the first part of the body has been counted. The 20000 rounds with a pause of 1
    // ms bound the wait, so a stalled download fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 20000 && !partial; ++i) {
        world.step();
        partial = r->progress() > 0.f;
        if (!partial) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(partial);
    // With the gate still closed the body is incomplete, so progress has to stay clear of its
    // final value.
    EXPECT_LT(r->progress(), 0.9f);
    EXPECT_FALSE(r->isDone());
    server.openGate();
    ASSERT_TRUE(runUntilDone(world, *r));
    // The gated body is no bundle: the request fails after the download, without an entry.
    EXPECT_NE(r->error().find("is not a valid asset bundle"), std::string::npos) << r->error();
    EXPECT_FALSE(cachedAnyChecksum(server.url("/gated"), 1));
}

TEST_F(AssetBundleCacheTest, DroppingARunningRequestStopsItWithoutAnEntry) {
    HttpTestServer server;
    const std::string url = server.url("/gated");
    {
        // The request lives only in this block. Leaving it drops the test's pointer while the gate
        // still holds back the rest of the body.
        auto r = AssetBundleCache::loadFromCacheOrDownload(url, 1, 0);
        for (int i = 0; i < 20000 && r->progress() == 0.f; ++i) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Makes sure the download had really begun; otherwise the test would only drop a request
        // that had not started.
        ASSERT_GT(r->progress(), 0.f);
    }
    // Gives the engine a few frames after the drop, so that a late completion would show up in the
    // checks below.
    world.runFrames(3);
    EXPECT_FALSE(cachedAnyChecksum(url, 1));
    // cacheContents lists folders relative to the cache root. A slash means a folder inside a
    // bundle's folder, which would be an entry or a scratch copy.
    for (const auto& dir : cacheContents(AssetBundleCache::directory()))
        EXPECT_EQ(dir.find('/'), std::string::npos) << dir;
}

TEST_F(AssetBundleCacheTest, ClearCacheForgetsEveryBundle) {
    ASSERT_EQ(request(source.string(), 1, crc)->error(), "");
    ASSERT_TRUE(AssetBundleCache::isVersionCached(source.string(), 1, crc));
    EXPECT_TRUE(AssetBundleCache::clearCache());
    EXPECT_FALSE(AssetBundleCache::isVersionCached(source.string(), 1, crc));
    EXPECT_TRUE(AssetBundleCache::clearCache()) << "clearing an absent cache is no failure";
    // With the entry gone the bundle has to be copied from its source again.
    EXPECT_FALSE(request(source.string(), 1, crc)->servedFromCache());
}

TEST_F(AssetBundleCacheTest, DamagedEntryIsNotServedAndIsReplaced) {
    auto first = request(source.string(), 1, crc);
    ASSERT_TRUE(first->assetBundle());
    // Removes one unpacked scene from inside the entry while the entry's folder stays.
    fs::remove(first->assetBundle()->sceneFile("Arena"));
    // The lookup has to notice the missing file, so the existence of the folder alone is not
    // enough.
    EXPECT_FALSE(AssetBundleCache::isVersionCached(source.string(), 1, crc));
    auto second = request(source.string(), 1, crc);
    EXPECT_EQ(second->error(), "");
    EXPECT_FALSE(second->servedFromCache());
    // The second request has to restore the missing file, not just report success.
    EXPECT_TRUE(fs::is_regular_file(second->assetBundle()->sceneFile("Arena")));
}

TEST_F(AssetBundleCacheTest, BundleSceneWithABuiltInNameDoesNotReplaceIt) {
    const auto other = fs::path(world.dataDir()) / "clash" / "package";
    // The name is taken from the build list at run time, so the clash holds whatever scene the
    // fixture content has.
    const std::string builtIn = SceneManager::buildList().at(0);
    test::writeBundle(other, {{"Assets/" + builtIn + ".json", test::sceneWithObject("Impostor")}});
    auto r = request(other.string(), 1, 0);
    ASSERT_TRUE(r->assetBundle()) << r->error();
    // The bundle itself loads without error. Its only scene is refused because the name is taken,
    // so the number of registered scenes is 0.
    EXPECT_EQ(r->assetBundle()->registerScenes(), 0);
    EXPECT_TRUE(log.contains("has the name of a scene of the build list"));
    ASSERT_TRUE(world.loadScene(builtIn));
    // Loading by the shared name has to give the built-in scene, which has no object of this name.
    EXPECT_EQ(world.find("Impostor"), nullptr);
}

TEST(BundleCacheStoreNames, BundleNameIsTheLastSegmentOfTheLocator) {
    // A trailing slash is skipped, and query and fragment are cut from an http address. In a plain
    // path a question mark is an ordinary character, so "na?me" stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/StreamingAssets/AssetBundles/Linux/package", "package"},
        {"file:///data/AssetBundles/OSX/package", "package"},
        {"http://127.0.0.1:8080/AssetBundles/Android/package?v=3#top", "package"},
        {"http://127.0.0.1:8080/AssetBundles/Android/", "Android"},
        {"package", "package"},
        {"/odd/na?me", "na?me"},
    };
    for (const auto& [locator, name] : cases)
        EXPECT_EQ(BundleCacheStore::bundleName(locator), name) << locator;

    const BundleCacheStore store("/cache");
    // Both bundles are called "package". Without separate folders they would answer for each
    // other's versions.
    EXPECT_NE(store.bundleDirectory("/a/package"), store.bundleDirectory("/b/package"));
    EXPECT_EQ(store.bundleDirectory("/a/package").parent_path(), fs::path("/cache"));
    // Dots in a locator must not lead out of the cache root; the folder stays directly below it.
    EXPECT_EQ(store.bundleDirectory("/a/../../etc").parent_path(), fs::path("/cache"));
    // An entry name is the version in decimal, an underscore and the checksum as eight lowercase
    // hex digits with leading zeros: 7 and 0xABC give 7_00000abc.
    EXPECT_EQ(BundleCacheStore::entryName(7, 0xABCu), "7_00000abc");
}

}  // namespace
}  // namespace bs
