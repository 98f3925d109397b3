/*
 * Checks that a SettingsStore keeps typed entries in an SQLite file across reopenings, and that it
 * goes on working when the file is damaged, cannot be written or is absent. Most tests close one
 * store at the end of an inner block and open another on the same path, so what they read back
 * must have come from disk. Some reach past the store, changing raw bytes or running SQL on the
 * file, which they do while no store has it open. The log capture then shows which problems were
 * reported and how often.
 */
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <limits>

#include "ErrorLines.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

namespace {

using bs::SettingsStore;
using bs::SettingType;

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Runs SQL over a connection of its own. The message is copied before sqlite3_free releases it,
// and the result is checked after closing, so a failing statement does not leave the database
// open. An ASSERT here leaves just this helper; the calling test carries on.
void execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// dir is declared before path because path's initialiser calls it.
class StorageSettingsStore : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("settings.sqlite3");
    bs::test::LogCapture log;
};

// The type selects which of the three value fields is stored and compared; the other two keep
// neutral values.
struct TypedCase {
    std::string key;
    SettingType type;
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s;
};

TypedCase intCase(std::string key, std::int32_t v) {
    return {std::move(key), SettingType::Int, v, 0.0f, {}};
}
TypedCase floatCase(std::string key, float v) {
    return {std::move(key), SettingType::Float, 0, v, {}};
}
TypedCase textCase(std::string key, std::string v) {
    return {std::move(key), SettingType::String, 0, 0.0f, std::move(v)};
}

// Edge values for each type. 0xffc12345 is a quiet NaN with extra bits set, which must survive
// unchanged; the embedded NUL needs the explicit length 12 (6 + 1 + 5); and 200000 characters
// cannot fit in a single database page.
std::vector<TypedCase> typedCases() {
    using F = std::numeric_limits<float>;
    return {
        intCase("zero", 0),
        intCase("negative", -1),
        intCase("intMin", std::numeric_limits<std::int32_t>::min()),
        intCase("intMax", std::numeric_limits<std::int32_t>::max()),
        floatCase("tenths", 0.3f),
        floatCase("negativeZero", -0.0f),
        floatCase("minusInfinity", -F::infinity()),
        floatCase("nanWithPayload", std::bit_cast<float>(0xffc12345u)),
        floatCase("denormal", F::denorm_min()),
        floatCase("largest", F::max()),
        textCase("emptyText", ""),
        textCase("unicode", "Привет, 世界 🚢 é"),
        textCase("embeddedNul", std::string("before\0after", 12)),
        textCase("notUtf8", "\xff\xfe\x80 raw"),
        textCase("longText", std::string(200000, 'x')),
    };
}

void setCase(SettingsStore& store, const TypedCase& c) {
    if (c.type == SettingType::Int) store.setInt(c.key, c.i);
    if (c.type == SettingType::Float) store.setFloat(c.key, c.f);
    if (c.type == SettingType::String) store.setString(c.key, c.s);
}

// The entry reads back through its own getter; the two other getters give the passed default, or the
// store's own default (0, 0.0, "") when none is passed.
void expectCase(const SettingsStore& store, const TypedCase& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.hasKey(c.key));
    EXPECT_EQ(store.entryType(c.key), c.type);
    if (c.type == SettingType::Int) {
        EXPECT_EQ(store.getInt(c.key, 77), c.i);
    } else {
        EXPECT_EQ(store.getInt(c.key, 77), 77);
        EXPECT_EQ(store.getInt(c.key), 0);
    }
    if (c.type == SettingType::Float) {
        // Bits are compared because NaN is unequal to itself and -0.0f equals 0.0f under ==.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(c.key, 2.5f)),
                  std::bit_cast<std::uint32_t>(c.f));
    } else {
        EXPECT_EQ(store.getFloat(c.key, 2.5f), 2.5f);
        // Zero bits mean exactly +0.0f; a negative zero would fail.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(c.key)), 0u);
    }
    if (c.type == SettingType::String) {
        EXPECT_EQ(store.getString(c.key, "fallback"), c.s);
    } else {
        EXPECT_EQ(store.getString(c.key, "fallback"), "fallback");
        EXPECT_EQ(store.getString(c.key), "");
    }
}

TEST_F(StorageSettingsStore, TypedEntriesReadBackAndSurviveReopening) {
    std::vector<std::string> expectedKeys;
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.persistent());
        for (const TypedCase& c : typedCases()) setCase(store, c);
        for (const TypedCase& c : typedCases()) expectCase(store, c);
    }
    SettingsStore reopened(path);
    for (const TypedCase& c : typedCases()) {
        expectCase(reopened, c);
        expectedKeys.push_back(c.key);
    }
    // keys() is expected in sorted order, while the cases are listed by type, so the expected list
    // is sorted first.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(reopened.keys(), expectedKeys);
    EXPECT_TRUE(reopened.integrityOk());
    EXPECT_TRUE(log.errors().empty());
}

// An absent key has type None, and reading it gives the caller's default or, without one, the zero
// or empty value of the getter's type.
TEST_F(StorageSettingsStore, MissingKeyReadsAsDefault) {
    SettingsStore store(path);
    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.entryType("absent"), SettingType::None);
    EXPECT_EQ(store.getInt("absent", -5), -5);
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getFloat("absent", 1.25f), 1.25f);
    EXPECT_EQ(store.getString("absent", "d"), "d");
    EXPECT_EQ(store.getString("absent"), "");
}

// One key goes from int to string to float. The last write alone may remain, so the old types read
// as defaults and the reopened store lists a single key.
TEST_F(StorageSettingsStore, SetReplacesEntryOfAnotherType) {
    {
        SettingsStore store(path);
        store.setInt("k", 5);
        store.setString("k", "text");
        EXPECT_EQ(store.entryType("k"), SettingType::String);
        EXPECT_EQ(store.getInt("k", 9), 9);
        store.setFloat("k", 1.5f);
    }
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.entryType("k"), SettingType::Float);
    EXPECT_EQ(reopened.getFloat("k"), 1.5f);
    EXPECT_EQ(reopened.getString("k", "d"), "d");
    EXPECT_EQ(reopened.keys().size(), 1u);
}

TEST_F(StorageSettingsStore, DeletesArePersistent) {
    {
        SettingsStore store(path);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setString("c", "three");
        store.deleteKey("b");
        // Deleting a key that does not exist must change nothing.
        store.deleteKey("never written");
    }
    {
        SettingsStore store(path);
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
        store.deleteAll();
        EXPECT_TRUE(store.keys().empty());
    }
    {
        // The cleared store is reopened before the next write, so an empty result proves that the
        // deletion reached the file and the new entry shows that the table is still usable.
        SettingsStore store(path);
        EXPECT_TRUE(store.keys().empty());
        store.setInt("afterClear", 4);
    }
    SettingsStore store(path);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"afterClear"}));
    EXPECT_EQ(store.getInt("afterClear"), 4);
}

// Keys must travel as bound data of known length. Quotes, comment marks and placeholder names
// would upset a statement built from text, and the eight-byte key with a NUL inside would collide
// with the plain "with" if it were cut at the NUL.
TEST_F(StorageSettingsStore, AwkwardKeysAreDataNotSql) {
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --",
        "\"); DELETE FROM settings; --",
        "it's",
        "semi;colon",
        "100%",
        "_under_",
        "?1",
        ":name",
        "",
        " ",
        "ключ",
        "鍵🔑",
        std::string("with\0nul", 8),
        "with",
        std::string(5000, 'k'),
    };
    {
        SettingsStore store(path);
        for (std::size_t i = 0; i < keys.size(); ++i) store.setString(keys[i], "value " + std::to_string(i));
        store.setInt("'; DROP TABLE settings; --", 1);
        // Pasted into a DELETE statement, this text would make the condition true for every row;
        // as data it matches no key.
        store.deleteKey("' OR '1'='1");
    }
    SettingsStore store(path);
    std::vector<std::string> sorted = keys;
    // std::string orders by unsigned byte value, so non-ASCII keys come after the ASCII ones;
    // keys() has to agree with that order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.keys(), sorted);
    // Starts at 1 because the first key was overwritten with an int, checked separately below.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        EXPECT_EQ(store.getString(keys[i]), "value " + std::to_string(i)) << "key #" << i;
    }
    EXPECT_EQ(store.getInt(keys[0]), 1);
    EXPECT_TRUE(store.integrityOk());
}

// The damage function creates the bad file at the given path; the flag says whether recovery must
// bring back at least one entry or none.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
    bool someEntriesReadable;
};

// The value can be worked out from the key's number, so a recovered entry can be checked without a
// list. The 80 dots make it at least 96 bytes long, and 2000 of them therefore exceed the 40 *
// 4096 = 163840 bytes that the damaged page case requires.
std::string entryValue(int i) {
    return "value of entry " + std::to_string(i) + std::string(80, '.');
}

std::vector<DamageCase> damageCases() {
    return {
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes;
             // A fixed starting value yields the same bytes on each run; the unsigned arithmetic
             // wraps, and the top eight bits of each step are used.
             std::uint32_t x = 12345;
             for (int i = 0; i < 8192; ++i)
                 bytes += static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
             writeBytes(path, bytes);
         },
         false},
        {"foreign table layout",
         [](const std::string& path) {
             // A valid database whose settings table has other columns, so the fault shows in the
             // layout and not in the file format.
             execSql(path, "CREATE TABLE settings (name, data); INSERT INTO settings VALUES ('a', 'b');");
         },
         false},
        {"damaged page",
         [](const std::string& path) {
             {
                 // The inner block closes the store before the bytes are read, so that its entries
                 // are in the main file and not still in the write-ahead log.
                 SettingsStore store(path);
                 for (int i = 0; i < 2000; ++i) store.setString("k" + std::to_string(i), entryValue(i));
             }
             std::string bytes = readBytes(path);
             ASSERT_GT(bytes.size(), 40u * 4096u);
             // Overwrites bytes 122880 to 126975, one 4096-byte stretch well past the header at
             // the start of the file, so the database still looks valid and other entries stay
             // readable.
             std::fill(bytes.begin() + 30 * 4096, bytes.begin() + 31 * 4096, '\xa5');
             writeBytes(path, bytes);
         },
         true},
    };
}

TEST_F(StorageSettingsStore, DamagedFileIsMovedAsideAndStoreStartsAgain) {
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const std::string file = caseDir.file("settings.sqlite3");
        c.damage(file);
        // Read before the store opens, because opening moves the damaged file away.
        const std::string original = readBytes(file);
        log.clear();
        {
            SettingsStore store(file);
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.integrityOk());
            EXPECT_TRUE(hasError(log, {file, "moved it to", file + ".corrupt-1"}));
            EXPECT_EQ(readBytes(file + ".corrupt-1"), original);
            // What could still be read is kept, and only with the values it had.
            for (const std::string& key : store.keys()) {
                // Key "k12" gives 12 and so the value for entry 12. std::stoi would throw on a key
                // without a number, which is also why afterRecovery is added after this loop.
                EXPECT_EQ(store.getString(key), entryValue(std::stoi(key.substr(1)))) << key;
            }
            EXPECT_EQ(!store.keys().empty(), c.someEntriesReadable);
            store.setInt("afterRecovery", 1);
        }
        log.clear();
        SettingsStore reopened(file);
        EXPECT_TRUE(log.errors().empty());
        EXPECT_EQ(reopened.getInt("afterRecovery"), 1);
        // afterRecovery accounts for one key, so more than one means that rescued entries were
        // saved as well.
        EXPECT_EQ(reopened.keys().size() > 1, c.someEntriesReadable);
    }
}

// The second damaged file finds the name .corrupt-1 taken and must get the next number instead of
// replacing the first copy.
TEST_F(StorageSettingsStore, EarlierDamagedCopyIsNeverReplaced) {
    writeBytes(path, "first damaged file");
    { SettingsStore store(path); }
    writeBytes(path, "second damaged file");
    { SettingsStore store(path); }
    EXPECT_EQ(readBytes(path + ".corrupt-1"), "first damaged file");
    EXPECT_EQ(readBytes(path + ".corrupt-2"), "second damaged file");
}

// Single bad rows are no reason to move the file aside: each is logged by key and hidden, but
// stays in the table. 1099511627776 is 2^40, beyond an int32.
TEST_F(StorageSettingsStore, UnreadableEntryIsIgnoredButKeptInFile) {
    { SettingsStore(path).setInt("good", 1); }
    execSql(path,
            "INSERT INTO settings VALUES ('textAsInt', 1, 'abc'), ('tooBig', 1, 1099511627776), "
            "('unknownType', 9, 1), ('negativeFloatBits', 2, -1)");
    {
        SettingsStore store(path);
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"good"}));
        EXPECT_TRUE(store.persistent());
        for (const char* key : {"textAsInt", "tooBig", "unknownType", "negativeFloatBits"}) {
            EXPECT_TRUE(hasError(log, {path, key})) << key;
        }
        EXPECT_FALSE(exists(path + ".corrupt-1"));
    }
    // Counted through SQLite directly, since keys() hides the bad rows: one good row plus four
    // inserted ones makes 5.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 5);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// The store must stay usable for reads and writes, while save() and integrityOk() return false
// because no file stands behind it. It must not create the missing folder either.
TEST_F(StorageSettingsStore, MissingDirectoryWorksInMemory) {
    const std::string file = dir.file("no-such-dir/settings.sqlite3");
    SettingsStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(hasError(log, {file, "memory only"}));
    store.setInt("a", 3);
    store.setString("b", "text");
    EXPECT_EQ(store.getInt("a"), 3);
    EXPECT_EQ(store.getString("b"), "text");
    EXPECT_FALSE(store.save());
    EXPECT_FALSE(store.integrityOk());
    EXPECT_FALSE(exists(dir.file("no-such-dir")));
}

// The entries already in the file must still be loaded; later changes live in memory and end with
// the store, so the value goes back from 2 to 1.
TEST_F(StorageSettingsStore, ReadOnlyDirectoryKeepsFileAndWorksInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    {
        SettingsStore store(path);
        store.setInt("a", 1);
    }
    const std::string original = readBytes(path);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.persistent());
        EXPECT_TRUE(hasError(log, {path}));
        EXPECT_EQ(store.getInt("a"), 1);
        store.setInt("a", 2);
        EXPECT_EQ(store.getInt("a"), 2);
    }
    // Write permission has to return before the final open, which needs a folder it can write to.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(SettingsStore(path).getInt("a"), 1);
}

TEST_F(StorageSettingsStore, FailedWritesAreReportedOnceAndWrittenBySave) {
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.persistent());
        for (int i = 0; i < 5; ++i) store.setInt("k" + std::to_string(i), i);
        struct stat wal {};
        ASSERT_EQ(stat((path + "-wal").c_str(), &wal), 0);
        {
            // The limit equals the log's present size, so a write that would lengthen the log
            // fails. The store stays open throughout, which keeps that log in place.
            FileSizeLimit full(static_cast<rlim_t>(wal.st_size));
            for (int i = 5; i < 10; ++i) store.setInt("k" + std::to_string(i), i);
            store.deleteKey("k0");
            EXPECT_FALSE(store.save());
        }
        for (int i = 5; i < 10; ++i) EXPECT_EQ(store.getInt("k" + std::to_string(i), -1), i);
        EXPECT_FALSE(store.hasKey("k0"));
        EXPECT_TRUE(hasError(log, {path, "written again on the next save"}));
        // Five sets, one delete and one save fail, yet they must produce a single error line
        // between them.
        EXPECT_EQ(log.errors().size(), 1u);
        // The limit ended with the inner block, so this save can write what is pending, including
        // the deletion of k0, which would otherwise reappear on reopening.
        EXPECT_TRUE(store.save());
    }
    SettingsStore reopened(path);
    EXPECT_FALSE(reopened.hasKey("k0"));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(reopened.getInt("k" + std::to_string(i), -1), i);
    EXPECT_TRUE(reopened.integrityOk());
}

// A store made without a path has chosen memory, so unlike the missing folder case it logs no
// error, though save() still returns false.
TEST_F(StorageSettingsStore, MemoryStoreHasNoFile) {
    SettingsStore store;
    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
