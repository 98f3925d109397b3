/*
 * Calls the analytics generator as the game's Java side would and checks the rows that end up in
 * the SQLite queue on disk. In the harness-driven tests a call goes through the in-process runtime
 * into the plugin, and DesktopAnalyticsQueue::readFile then opens the same file while the plugin
 * is still installed. The remaining test builds a plugin directly and looks at its in-memory rows.
 * Restarts and damaged files are staged by tearing the plugin down first, since the queue file
 * outlives it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "DesktopPluginHarness.h"

namespace bs::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

JavaValue str(const std::string& s) { return JavaValue::ofString(s); }
JavaValue num(std::int32_t v) { return JavaValue::ofInt(v); }

std::string queueFile(DesktopPluginHarness& h) {
    return h.world->dataDir() + "/" + DesktopPlugin::kAnalyticsFile;
}

// A generator call paired with the exact text its row must hold. Arguments follow the Java
// parameter order and the JSON does not: generateStartLevelEvent takes name then mode, yet its
// text has mode first.
struct Call {
    std::string method;
    std::vector<JavaValue> args;
    std::string parameters;  // the row's JSON, keys sorted
};

TEST(DesktopAnalytics, EveryGeneratorCallIsOneRowWithItsArguments) {
    DesktopPluginHarness h("{}");
    // The quote and semicolon would end a statement if the text were spliced into SQL, so getting
    // it back unchanged shows it was stored as plain data.
    const std::string hostile = "x'); DROP TABLE events; --";
    std::vector<Call> calls = {
        {"generateStartSceneEvent", {num(3), str("Menu")}, R"({"sceneID":3,"sceneName":"Menu"})"},
        {"generateButtonClickEvent", {str("Play")}, R"({"buttonName":"Play"})"},
        {"generateGameOverEvent", {str("classic")}, R"({"mode":"classic"})"},
        {"generateLootAppendEvent", {str("coins"), num(INT32_MAX)}, R"({"name":"coins","volume":2147483647})"},
        {"generateLootConsumeEvent", {str("coins"), str("hull"), num(-5)},
         R"({"name":"coins","target":"hull","volume":-5})"},
        {"generateStartLevelEvent", {str("1"), str("classic")}, R"({"mode":"classic","name":"1"})"},
        {"generateWinLevelEvent", {str("1"), str("classic")}, R"({"mode":"classic","name":"1"})"},
        {"generateLevelLoseEvent", {str("2"), str("classic")}, R"({"mode":"classic","name":"2"})"},
        {"generateLogEvent", {str(hostile)}, nlohmann::json{{"logEventName", hostile}}.dump()},
        {"generateLogEvent", {str("shop"), h.map({{"item", "hull"}, {"price", "300"}})},
         R"({"data":{"item":"hull","price":"300"},"logEventName":"shop"})"},
        {"generateLogEvent", {str("empty"), h.map({})}, R"({"data":{},"logEventName":"empty"})"},
        {"generateSetCustomData", {h.map({{"level", "4"}})}, R"({"data":{"level":"4"}})"},
        {"generateLogTimedEvent", {str("battle")}, R"({"timedEventName":"battle"})"},
        {"generateLogTimedEvent", {str("shop"), h.map({{"from", "menu"}})},
         R"({"data":{"from":"menu"},"timedEventName":"shop"})"},
    };
    // No frame runs between these calls, so their rows all carry time 0. The 2.5 s that follow are
    // 20 frames of 1/8 s, which floating point holds exactly, so the duration can be compared for
    // equality.
    for (Call& c : calls) h.generator(c.method, c.args);
    h.run(2.5f);
    h.generator("generateEndTimedEvent", {str("battle")});
    // Ending an event that was never started still adds a row, but one without a duration.
    h.generator("generateEndTimedEvent", {str("never started")});

    auto rows = DesktopAnalyticsQueue::readFile(queueFile(h));
    // The two extra rows are the end events. This has to be an ASSERT because the loop below
    // indexes rows by the calls' positions.
    ASSERT_EQ(rows.size(), calls.size() + 2);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(rows[i].name, calls[i].method) << i;
        EXPECT_EQ(rows[i].parameters, calls[i].parameters) << i;
        EXPECT_EQ(rows[i].time, 0.0) << i;
        EXPECT_EQ(rows[i].session, rows[0].session) << i;
    }
    EXPECT_EQ(rows[calls.size()].parameters, R"({"duration":2.5,"timedEventName":"battle"})");
    EXPECT_EQ(rows[calls.size()].time, 2.5);
    EXPECT_EQ(rows[calls.size() + 1].parameters, R"({"timedEventName":"never started"})");
}

TEST(DesktopAnalytics, TheQueueIsWalAndEachStartIsANewSession) {
    DesktopPluginHarness h("{}");
    h.generator("generateButtonClickEvent", {str("a")});
    // The first run's row must survive the restart, and the second run must get a higher session
    // number.
    h.restart();
    h.generator("generateButtonClickEvent", {str("b")});
    auto rows = DesktopAnalyticsQueue::readFile(queueFile(h));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LT(rows[0].session, rows[1].session);

    // WAL mode is recorded in the database file itself, so a separate read-only connection can see
    // what the plugin's connection chose.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(queueFile(h).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // The text belongs to the statement, so it is compared before sqlite3_finalize frees it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(DesktopAnalytics, TextThatIsNotUtf8OrHoldsNulIsKept) {
    DesktopPluginHarness h("{}");
    // The explicit length 3 keeps the bytes after the NUL; building the string from the literal
    // alone would stop at "a". The byte 0xff can never occur in UTF-8, which JSON text requires.
    h.generator("generateLogEvent", {str(std::string("a\0b", 3)), h.map({{"k\xff", "v"}})});
    auto rows = DesktopAnalyticsQueue::readFile(queueFile(h));
    ASSERT_EQ(rows.size(), 1u);
    auto params = nlohmann::json::parse(rows[0].parameters);
    EXPECT_EQ(params["logEventName"], std::string("a\0b", 3));
    // Only the number of entries is checked, so the invalid key may be stored in an altered form
    // as long as it is not dropped.
    EXPECT_EQ(params["data"].size(), 1u);
}

TEST(DesktopAnalytics, ADamagedQueueIsMovedAsideAndANewOneStarted) {
    DesktopPluginHarness h("{}");
    std::string file = queueFile(h);
    // The steps of h.restart() are done by hand here, because that method would install the plugin
    // again before the file could be damaged.
    h.plugin.reset();
    h.world->restart();  // the plugin and its connection are gone
    const std::string garbage(8192, '\x5a');
    // A leftover log or shared-memory file belongs to the old database, and SQLite could use it
    // when opening the overwritten one.
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    // The temporary stream closes at the end of the statement, so the garbage is fully on disk
    // before install opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage;

    // The capture has to exist before install, since the message is logged while the plugin opens
    // its queue.
    LogCapture log;
    h.install("{}");
    EXPECT_TRUE(log.contains("analytics queue"));
    EXPECT_TRUE(h.plugin->analytics().persistent());
    h.generator("generateButtonClickEvent", {str("after")});
    EXPECT_EQ(DesktopAnalyticsQueue::readFile(file).size(), 1u);
    // The damaged bytes must be kept whole under the new name, not deleted or truncated.
    std::ifstream aside(file + ".corrupt-1", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, garbage);
}

TEST(DesktopAnalytics, AnUnwritableDataDirKeepsEventsInMemory) {
    DesktopPluginHarness h("{}");
    LogCapture log;
    // Directories cannot be created under /proc, even by root, so the queue has nowhere to open a
    // file. The plugin is built directly because the harness always uses the world's data dir.
    DesktopPlugin plugin(DesktopPluginScript{}, "/proc/no-such-dir", true, {});
    EXPECT_FALSE(plugin.analytics().persistent());
    EXPECT_TRUE(log.contains("events are kept in memory only"));
    // append reports success without a file, so callers need not treat this mode differently.
    EXPECT_TRUE(plugin.analytics().append("generateButtonClickEvent", "{}", 0));
    EXPECT_EQ(plugin.analytics().rows().size(), 1u);
}

}  // namespace
}  // namespace bs::test
