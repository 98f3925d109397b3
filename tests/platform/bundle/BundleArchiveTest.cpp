/*
 * Checks how a bundle archive is opened, validated and unpacked, and the checksum functions used
 * on bundles. Well-formed bundles come from the builder, while broken ones are written entry by
 * entry with libzip, because each has to break one particular rule. The tests first look at the
 * result of open and its error text, then at the scene list, and finally unpack scenes by their
 * index in that list. Name and checksum rules are tested directly, without an archive.
 */
#include "platform/bundle/BundleArchive.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <list>

#include "BundleTestSupport.h"
#include "platform/bundle/Crc32.h"

namespace bs {
namespace {

using test::readBytes;
using test::writeBundle;
using test::writeBytes;

class BundleArchiveTest : public testing::Test {
protected:
    // A zip archive with exactly the entries given, written with libzip directly so that broken
    // bundles can be made.
    std::filesystem::path rawZip(const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& entries,
                                 bool stored = false) {
        const auto file = world.dataDir() + "/" + name;
        int code = 0;
        // ZIP_TRUNCATE discards an existing file, so one test can reuse the name "broken.zip" for
        // every case.
        zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(zip, nullptr);
        for (const auto& [path, text] : entries) {
            keep.push_back(text);
            // The final 0 tells libzip not to free the buffer. It does not copy it either, so the
            // text has to stay alive and in place until the archive is closed.
            zip_source_t* src = zip_source_buffer(zip, keep.back().data(), keep.back().size(), 0);
            const zip_int64_t index = zip_file_add(zip, path.c_str(), src, ZIP_FL_OVERWRITE);
            EXPECT_GE(index, 0);
            // A stored entry is not compressed, so its text appears unchanged in the file and can
            // be found and altered there.
            if (stored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        // libzip reads the buffers and writes the file only here, which is why the texts are kept
        // beyond the loop.
        EXPECT_EQ(zip_close(zip), 0);
        return file;
    }

    test::TestWorld world{test::fixtureContent()};
    // Owns the entry texts libzip points to. A list never moves its elements when it grows; a
    // vector could, and would leave the pointers of earlier entries dangling.
    std::list<std::string> keep;
};

TEST_F(BundleArchiveTest, BuiltBundleListsItsScenesInOrderAndUnpacksThem) {
    const auto file = writeBundle(world.dataDir() + "/package",
                                  {{"Assets/Scenes/Bonus.json", test::sceneWithObject("Chest")},
                                   {"Assets/Scenes/Extra/Arena.json", test::sceneWithObject("Ring")}});
    BundleArchive archive;
    ASSERT_TRUE(archive.open(file)) << archive.error();
    ASSERT_EQ(archive.scenes().size(), 2u);
    EXPECT_EQ(archive.scenes()[0].path, "Assets/Scenes/Bonus.json");
    EXPECT_EQ(archive.scenes()[0].name, "Bonus");
    // The scene name drops every folder, so "Extra" does not appear in it.
    EXPECT_EQ(archive.scenes()[1].name, "Arena");

    std::string error;
    const auto out = std::filesystem::path(world.dataDir()) / "arena.json";
    // The index refers to scenes(), where 1 is Arena. The call below uses 2, one past the end, and
    // has to be refused.
    ASSERT_TRUE(archive.extractScene(1, out, error)) << error;
    EXPECT_EQ(readBytes(out), test::sceneWithObject("Ring"));
    EXPECT_FALSE(archive.extractScene(2, out, error));
}

TEST_F(BundleArchiveTest, BrokenBundlesAreRefusedWithTheReason) {
    // A valid manifest. Its case leaves out the scene file it names, so only the missing entry can
    // be the reason.
    const std::string good = "{\"format\": 1, \"scenes\": [\"s/A.json\"]}";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* reason;
    };
    // Each case holds an archive libzip can read, with one rule of the manifest broken. In the
    // last one the paths s/A.json and t/A.json differ, but both give the scene name A, so a lookup
    // by name would be ambiguous.
    const std::vector<Case> cases = {
        {"no manifest", {{"s/A.json", "{}"}}, "has no manifest.json"},
        {"manifest not json", {{"manifest.json", "scenes: A"}}, "not a JSON object"},
        {"manifest a list", {{"manifest.json", "[]"}}, "not a JSON object"},
        {"no format", {{"manifest.json", "{\"scenes\": []}"}}, "unknown format"},
        {"other format", {{"manifest.json", "{\"format\": 2, \"scenes\": []}"}}, "unknown format"},
        {"scenes not a list",
         {{"manifest.json", "{\"format\": 1, \"scenes\": \"s/A.json\"}"}},
         "is not a list"},
        {"path not a string", {{"manifest.json", "{\"format\": 1, \"scenes\": [3]}"}}, "not a string"},
        {"not a scene file",
         {{"manifest.json", "{\"format\": 1, \"scenes\": [\"s/A.txt\"]}"}, {"s/A.txt", ""}},
         "is not a scene file"},
        {"bare extension",
         {{"manifest.json", "{\"format\": 1, \"scenes\": [\"s/.json\"]}"}, {"s/.json", ""}},
         "is not a scene file"},
        {"scene missing", {{"manifest.json", good}}, "is not in the archive"},
        {"same name twice",
         {{"manifest.json", "{\"format\": 1, \"scenes\": [\"s/A.json\", \"t/A.json\"]}"},
          {"s/A.json", ""},
          {"t/A.json", ""}},
         "two scenes are named 'A'"},
    };
    for (const Case& c : cases) {
        BundleArchive archive;
        EXPECT_FALSE(archive.open(rawZip("broken.zip", c.entries))) << c.what;
        EXPECT_NE(archive.error().find(c.reason), std::string::npos) << c.what << ": " << archive.error();
        // A refused bundle must not leave a partly filled scene list, even if some of its paths
        // were acceptable.
        EXPECT_TRUE(archive.scenes().empty()) << c.what;
    }
}

TEST_F(BundleArchiveTest, FilesThatAreNoZipArchiveAreRefused) {
    const auto dir = std::filesystem::path(world.dataDir());
    writeBytes(dir / "text", "this is not an archive");
    writeBytes(dir / "empty", "");
    const std::string whole = readBytes(writeBundle(dir / "whole", {{"s/A.json", "{}"}}));
    // A zip archive keeps its directory at the end, so the first half still begins like an archive
    // but can't be opened.
    writeBytes(dir / "cut", whole.substr(0, whole.size() / 2));
    // No file called "missing" was written, so an absent file has to give the same reason as a
    // malformed one.
    for (const char* name : {"text", "empty", "cut", "missing"}) {
        BundleArchive archive;
        EXPECT_FALSE(archive.open(dir / name)) << name;
        EXPECT_NE(archive.error().find("not a zip archive"), std::string::npos)
            << name << ": " << archive.error();
    }
}

TEST_F(BundleArchiveTest, DamagedSceneDataFailsToUnpack) {
    // The scene is stored uncompressed and is long enough to be found by its run of x characters.
    const auto file = rawZip("package",
                             {{"manifest.json", "{\"format\": 1, \"scenes\": [\"s/A.json\"]}"},
                              {"s/A.json", std::string(4000, 'x')}},
                             true);
    std::string bytes = readBytes(file);
    const auto at = bytes.find("xxxx");
    ASSERT_NE(at, std::string::npos);
    // Changes one byte inside the scene data and leaves all sizes and offsets as they were, so
    // only the entry's checksum no longer fits.
    bytes[at + 10] = 'y';
    writeBytes(file, bytes);
    BundleArchive archive;
    // Opening still succeeds because the manifest and the directory are intact. The damage shows
    // only when the scene is read.
    ASSERT_TRUE(archive.open(file)) << archive.error();
    std::string error;
    EXPECT_FALSE(archive.extractScene(0, std::filesystem::path(world.dataDir()) / "a.json", error));
    EXPECT_NE(error.find("s/A.json"), std::string::npos) << error;
}

TEST(BundleArchiveNames, SceneNameIsTheFileNameWithoutJson) {
    // Only a final ".json" in lowercase is removed, so "c.d.json" gives "c.d". An empty result
    // means the path names no scene, which includes a file called just ".json".
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/Scenes/Bonus.json", "Bonus"},
        {"Bonus.json", "Bonus"},
        {"a/b/c.d.json", "c.d"},
        {"Assets/Scenes/Bonus", ""},
        {"Assets/Scenes/.json", ""},
        {"Assets/Scenes/", ""},
        {"Bonus.JSON", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(BundleArchive::sceneNameOf(path), name) << path;
}

TEST(Crc32Test, MatchesTheStandardCheckValueAndFiles) {
    // The digits 1 to 9 are the customary check input for CRC-32, and this is its published
    // result.
    EXPECT_EQ(Crc32::of(std::string_view("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::of(std::string_view("")), 0u);
    const std::string a = "The quick brown fox ", b = "jumps over the lazy dog";
    const std::uint32_t whole = Crc32::of(a + b);
    EXPECT_EQ(whole, 0x414FA339u);
    // Continuing from the checksum of the first part gives the checksum of the whole, so data can
    // be processed in pieces.
    EXPECT_EQ(Crc32::update(Crc32::of(a), std::as_bytes(std::span(b.data(), b.size()))), whole);

    test::TestWorld world{test::fixtureContent()};
    const auto file = std::filesystem::path(world.dataDir()) / "f";
    writeBytes(file, a + b);
    std::string error;
    EXPECT_EQ(Crc32::ofFile(file, error), whole);
    // A file that can't be opened gives no value rather than a checksum of 0, which would be the
    // result for empty data.
    EXPECT_FALSE(Crc32::ofFile(file.string() + ".missing", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace bs
