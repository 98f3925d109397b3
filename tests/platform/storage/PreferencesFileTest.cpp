/*
 * Checks that a PreferencesFile gives back typed entries from memory and from disk, and that its
 * file outlives failed saves, leftovers and damaged contents. A table of cases feeds shared set
 * and expect helpers, which run first on the live object and then on a second one loaded from the
 * same path. Two failure tests pass a cause and its undo to one common routine. Error lines come
 * from the fixture's log capture, which is cleared before steps whose messages matter. The last
 * tests work on the process-wide default instance, so the fixture closes it after each test.
 */
#include "platform/storage/PreferencesFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "ErrorLines.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

namespace {

using bs::PreferencesFile;

// Members initialise in declaration order, so dir has to stand before path, which is built from
// it.
class StoragePreferencesFile : public ::testing::Test {
protected:
    // The default instance outlives a test; without this, a path or entries left in it would leak
    // into the next one.
    void TearDown() override { PreferencesFile::closeDefault(); }

    TempDir dir;
    std::string path = dir.file("prefs.json");
    bs::test::LogCapture log;
};

enum class Kind { Int, Float, String, Bool };

// The kind picks the one value field that counts; the helpers do not read the others.
struct PrefCase {
    std::string key;
    Kind kind;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
    bool b = false;
};

PrefCase intCase(std::string key, std::int32_t v) {
    return {std::move(key), Kind::Int, v, 0.0f, {}, false};
}
PrefCase floatCase(std::string key, float v) {
    return {std::move(key), Kind::Float, 0, v, {}, false};
}
PrefCase textCase(std::string key, std::string v) {
    return {std::move(key), Kind::String, 0, 0.0f, std::move(v), false};
}
PrefCase boolCase(std::string key, bool v) {
    return {std::move(key), Kind::Bool, 0, 0.0f, {}, v};
}

// Values a text format easily loses: infinities and NaN have no JSON number, the NUL inside the
// three-byte string needs an explicit length, and some strings and one key are not valid UTF-8.
// The empty key counts as an ordinary key.
std::vector<PrefCase> prefCases() {
    using F = std::numeric_limits<float>;
    return {
        intCase("intMin", std::numeric_limits<std::int32_t>::min()),
        intCase("intMax", std::numeric_limits<std::int32_t>::max()),
        floatCase("tenths", 0.3f),
        floatCase("negativeZero", -0.0f),
        floatCase("infinity", F::infinity()),
        floatCase("minusInfinity", -F::infinity()),
        floatCase("notANumber", F::quiet_NaN()),
        floatCase("denormal", F::denorm_min()),
        textCase("empty", ""),
        textCase("unicode", "Привет, 世界 🚢"),
        textCase("embeddedNul", std::string("a\0b", 3)),
        textCase("notUtf8", "\xff\xc0\x80 raw \xed\xa0\x80"),
        textCase("jsonLike", "{\"entries\": [1, 2]}\n\\"),
        boolCase("yes", true),
        boolCase("no", false),
        intCase("", 5),
        intCase("\xfe key that is not UTF-8", 6),
        intCase("ключ \"quoted\"", 7),
    };
}

void setCase(PreferencesFile& prefs, const PrefCase& c) {
    switch (c.kind) {
        case Kind::Int:
            prefs.setInt(c.key, c.i);
            break;
        case Kind::Float:
            prefs.setFloat(c.key, c.f);
            break;
        case Kind::String:
            prefs.setString(c.key, c.s);
            break;
        case Kind::Bool:
            prefs.setBool(c.key, c.b);
            break;
    }
}

// Asks for the key through all four getters. The one matching the kind must give the stored value
// and the other three the fallback: the int case with 5 must read as 5, 2.5, "fallback" and true.
void expectCase(const PreferencesFile& prefs, const PrefCase& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(prefs.hasKey(c.key));
    EXPECT_EQ(prefs.getInt(c.key, 77), c.kind == Kind::Int ? c.i : 77);
    // NaN compares unequal even to itself, so here it is enough that a NaN comes back, whatever
    // its bits.
    if (c.kind == Kind::Float && std::isnan(c.f)) {
        EXPECT_TRUE(std::isnan(prefs.getFloat(c.key, 2.5f)));
    } else {
        float expected = c.kind == Kind::Float ? c.f : 2.5f;
        // Comparing bits tells -0.0f (0x80000000) from 0.0f (0), which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs.getFloat(c.key, 2.5f)),
                  std::bit_cast<std::uint32_t>(expected));
    }
    EXPECT_EQ(prefs.getString(c.key, "fallback"), c.kind == Kind::String ? c.s : "fallback");
    // The fallback is true so that a stored false stands out from it.
    EXPECT_EQ(prefs.getBool(c.key, true), c.kind == Kind::Bool ? c.b : true);
}

TEST_F(StoragePreferencesFile, EntriesSurviveSaveAndLoad) {
    PreferencesFile prefs(path);
    for (const PrefCase& c : prefCases()) setCase(prefs, c);
    for (const PrefCase& c : prefCases()) expectCase(prefs, c);
    EXPECT_FALSE(std::filesystem::exists(path)) << "only save() writes the file";

    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(prefs.saveCount(), 1);
    PreferencesFile loaded(path);
    for (const PrefCase& c : prefCases()) expectCase(loaded, c);
    EXPECT_FALSE(loaded.hasKey("never set"));
    EXPECT_EQ(loaded.saveCount(), 0);
    EXPECT_TRUE(log.errors().empty());
}

// A kill between writing the temporary file and the rename leaves it behind; the next open removes it
// and reads the last complete save.
TEST_F(StoragePreferencesFile, AStaleTemporaryFileIsRemovedAtTheNextOpen) {
    {
        PreferencesFile prefs(path);
        prefs.setInt("coins", 7);
        ASSERT_TRUE(prefs.save());
    }
    writeBytes(path + ".tmp", "{\"format\":1,\"entr");
    PreferencesFile reopened(path);
    // symlink_status does not follow links, so even a dangling link left at the temporary name
    // would count as present.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
    EXPECT_EQ(reopened.getInt("coins"), 7);
    EXPECT_TRUE(log.errors().empty());
}

// The folder may be shared: a link planted at the temporary name must not carry the save elsewhere.
TEST_F(StoragePreferencesFile, SavingDoesNotWriteThroughALinkAtTheTemporaryName) {
    const std::string victim = dir.file("victim");
    writeBytes(victim, "keep");
    PreferencesFile prefs(path);
    // The link is planted after the constructor has run, because opening removes what it finds at
    // the temporary name.
    std::filesystem::create_symlink(victim, path + ".tmp");
    prefs.setString("name", "captain");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(readBytes(victim), "keep");
    // Checked without following links, so a link moved into place as the preferences file would
    // fail here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    EXPECT_EQ(PreferencesFile(path).getString("name"), "captain");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask covers the group and other bits: mode 0600 gives 0, while 0644 would give 044.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the saved file is the owner's only";
}

TEST_F(StoragePreferencesFile, DeletesReachTheFileOnSave) {
    PreferencesFile prefs(path);
    prefs.setInt("a", 1);
    prefs.setInt("b", 2);
    // A key holds one entry whatever its type, so this replaces the int; after loading,
    // getInt("a", -1) must fall back to -1.
    prefs.setString("a", "now text");
    ASSERT_TRUE(prefs.save());
    prefs.deleteKey("b");
    ASSERT_TRUE(prefs.save());
    {
        PreferencesFile loaded(path);
        EXPECT_EQ(loaded.getString("a"), "now text");
        EXPECT_EQ(loaded.getInt("a", -1), -1);
        EXPECT_FALSE(loaded.hasKey("b"));
    }
    prefs.deleteAll();
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(PreferencesFile(path).hasKey("a"));
    EXPECT_EQ(prefs.saveCount(), 3);
}

// The kept list names the int entries that must still be readable after the damaged file was moved
// aside; empty means nothing is expected back.
struct BadFileCase {
    const char* name;
    std::string bytes;
    std::vector<std::pair<std::string, std::int32_t>> kept;
};

// Opening must rescue the readable entries one by one and leave the original bytes in the
// .corrupt-1 copy. In the last case 4294967296 is 2^32, too big for an int32 and 0 if it were
// merely cut to 32 bits, so the entry has to be dropped rather than stored.
TEST_F(StoragePreferencesFile, UnreadableFileIsMovedAsideAndReadableEntriesKept) {
    const std::vector<BadFileCase> cases = {
        {"garbage", std::string("\x01\x02\xff not json", 13), {}},
        {"empty file", "", {}},
        {"truncated", "{\"format\": 1, \"entries\": [{\"key\": \"a\", \"type\": \"int\", \"val", {}},
        {"wrong shape", "[1, 2, 3]", {}},
        {"some bad entries",
         "{\"format\": 1, \"entries\": [{\"key\": \"good\", \"type\": \"int\", \"value\": 5},"
         "{\"key\": \"bad\", \"type\": \"int\", \"value\": \"x\"},"
         "{\"key\": \"big\", \"type\": \"int\", \"value\": 4294967296},"
         "{\"key\": \"odd\", \"type\": \"colour\", \"value\": 1},"
         "{\"key\": \"hex\", \"type\": \"string\", \"valueHex\": \"zz\"},"
         "{\"key\": \"alsoGood\", \"type\": \"int\", \"value\": -7}]}",
         {{"good", 5}, {"alsoGood", -7}}},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the number of the moved copy at 1.
        TempDir caseDir;
        const std::string file = caseDir.file("prefs.json");
        writeBytes(file, c.bytes);
        log.clear();
        PreferencesFile prefs(file);
        EXPECT_TRUE(hasError(log, {file, "moved it to", file + ".corrupt-1"}));
        EXPECT_EQ(readBytes(file + ".corrupt-1"), c.bytes);
        for (const auto& [key, value] : c.kept) EXPECT_EQ(prefs.getInt(key), value) << key;
        for (const char* key : {"bad", "big", "odd", "hex"}) EXPECT_FALSE(prefs.hasKey(key)) << key;

        prefs.setBool("afterwards", true);
        ASSERT_TRUE(prefs.save());
        log.clear();
        PreferencesFile loaded(file);
        // Once saved, the file must be well formed again: a second open logs nothing and leaves
        // the earlier .corrupt-1 copy as it was.
        EXPECT_TRUE(log.errors().empty());
        EXPECT_TRUE(loaded.getBool("afterwards"));
        for (const auto& [key, value] : c.kept) EXPECT_EQ(loaded.getInt(key), value) << key;
        EXPECT_EQ(readBytes(file + ".corrupt-1"), c.bytes);
    }
}

// Saves a first version, makes the next save fail through `cause` (which returns how to undo it) and
// checks that the first version is still there, whole, and that a later save goes through.
void expectFailedSaveKeepsPreviousFile(const TempDir& dir, bs::test::LogCapture& log,
                                       const std::function<std::function<void()>()>& cause) {
    const std::string file = dir.file("prefs.json");
    PreferencesFile prefs(file);
    prefs.setInt("level", 1);
    ASSERT_TRUE(prefs.save());
    const std::string original = readBytes(file);

    prefs.setInt("level", 2);
    // The long string makes the new contents far larger than the 64 bytes that the size limit test
    // allows, so that write cannot fit.
    prefs.setString("long", std::string(4096, 'x'));
    log.clear();
    std::function<void()> undo = cause();
    bool saved = prefs.save();
    // The cause is undone before the first check, since a size limit applies to the whole process
    // and a read-only folder would also hinder the later save.
    undo();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(hasError(log, {file, "not saved"}));
    EXPECT_EQ(prefs.saveCount(), 1);
    EXPECT_EQ(readBytes(file), original);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    EXPECT_EQ(PreferencesFile(file).getInt("level"), 1);

    // The failed save must not have dropped the new values from memory: the same object saves
    // again without setting them anew, and level then reads 2.
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(PreferencesFile(file).getInt("level"), 2);
}

TEST_F(StoragePreferencesFile, FailedWriteOfNewFileKeepsPreviousFile) {
    expectFailedSaveKeepsPreviousFile(dir, log, [] {
        // std::function needs a copyable callable and FileSizeLimit cannot be copied, hence the
        // shared pointer. Resetting the captured pointer destroys the limit and so restores the
        // old one; that changes the capture, which is why the lambda is mutable.
        auto limit = std::make_shared<FileSizeLimit>(64);
        return std::function<void()>([limit]() mutable { limit.reset(); });
    });
}

TEST_F(StoragePreferencesFile, ReadOnlyDirectoryKeepsPreviousFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    expectFailedSaveKeepsPreviousFile(dir, log, [this] {
        // Without write permission on the folder no temporary file can be created or renamed
        // there, though the existing file stays readable.
        chmod(dir.path().c_str(), 0555);
        return std::function<void()>([this] { chmod(dir.path().c_str(), 0755); });
    });
}

// The constructor accepts a path whose folder is missing; the failure shows at save(), which must
// return false, log the path and leave the count at 0.
TEST_F(StoragePreferencesFile, SaveToMissingDirectoryFailsWithError) {
    const std::string file = dir.file("no-such-dir/prefs.json");
    PreferencesFile prefs(file);
    prefs.setInt("a", 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(hasError(log, {file, "not saved"}));
    EXPECT_EQ(prefs.saveCount(), 0);
}

// With no path there is nothing to write, yet save() must succeed and count, so two calls give 2.
TEST_F(StoragePreferencesFile, DefaultInstanceWithoutFileCountsSaves) {
    PreferencesFile& prefs = PreferencesFile::instance();
    EXPECT_TRUE(prefs.path().empty());
    prefs.setInt("a", 1);
    EXPECT_TRUE(prefs.save());
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(prefs.saveCount(), 2);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// openDefault() must refill the existing object rather than make a new one, so references taken
// earlier stay usable. Entries set before the call are discarded, not merged. closeDefault()
// likewise empties the object without ending its life, which is why held may still be read
// afterwards.
TEST_F(StoragePreferencesFile, OpenDefaultLoadsFileIntoTheSameInstance) {
    {
        PreferencesFile seed(path);
        seed.setInt("x", 5);
        ASSERT_TRUE(seed.save());
    }
    PreferencesFile& held = PreferencesFile::instance();
    held.setInt("stale", 1);
    PreferencesFile& opened = PreferencesFile::openDefault(path);
    EXPECT_EQ(&held, &opened);
    EXPECT_EQ(held.path(), path);
    EXPECT_EQ(held.getInt("x"), 5);
    EXPECT_FALSE(held.hasKey("stale"));
    EXPECT_EQ(held.saveCount(), 0);

    held.setInt("x", 6);
    ASSERT_TRUE(PreferencesFile::instance().save());
    EXPECT_EQ(held.saveCount(), 1);
    EXPECT_EQ(PreferencesFile(path).getInt("x"), 6);

    PreferencesFile::closeDefault();
    EXPECT_TRUE(held.path().empty());
    EXPECT_FALSE(held.hasKey("x"));
}

}  // namespace
