/*
 * Checks that the shared settings work with no file, attach to one, and can be closed and
 * reopened. The state is static, so the fixture closes it after each test, before the temporary
 * directory is removed.
 */
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>

#include "ErrorLines.h"
#include "TempDir.h"

namespace {

using bs::Settings;
using bs::SettingsStore;

class StorageSettings : public ::testing::Test {
protected:
    void TearDown() override { Settings::close(); }

    TempDir dir;
    // Built from dir, so dir has to be declared first.
    std::string path = dir.file("settings.sqlite3");
    bs::test::LogCapture log;
};

TEST_F(StorageSettings, WorksInMemoryBeforeAnyFileIsOpened) {
    Settings::close();
    Settings::setInt("a", 1);
    Settings::setFloat("b", 0.5f);
    Settings::setString("c", "text");
    EXPECT_EQ(Settings::getInt("a"), 1);
    EXPECT_EQ(Settings::getFloat("b"), 0.5f);
    EXPECT_EQ(Settings::getString("c"), "text");
    EXPECT_FALSE(Settings::store().persistent());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(StorageSettings, OpenedFileHoldsWritesAndStoreReferenceStaysValid) {
    // Taken before open(), this reference must follow the same store through both open() and
    // close().
    SettingsStore& held = Settings::store();
    Settings::open(path);
    EXPECT_EQ(held.path(), path);
    EXPECT_TRUE(held.persistent());
    Settings::setInt("level", 3);
    Settings::setString("name", "Ship");
    Settings::deleteKey("name");
    EXPECT_TRUE(Settings::save());

    Settings::close();
    EXPECT_FALSE(held.persistent());
    EXPECT_FALSE(Settings::hasKey("level"));
    // A separate store reads the file itself, because close() has left the shared one without the
    // key.
    EXPECT_EQ(SettingsStore(path).getInt("level"), 3);
    EXPECT_FALSE(SettingsStore(path).hasKey("name"));
}

TEST_F(StorageSettings, OpeningTheSameFileAgainKeepsItsEntries) {
    Settings::open(path);
    Settings::setInt("kept", 9);
    Settings::open(path);
    EXPECT_EQ(Settings::getInt("kept"), 9);
    // Reopening must not bring deleted entries back, even though save() is not called in between.
    Settings::deleteAll();
    Settings::open(path);
    EXPECT_FALSE(Settings::hasKey("kept"));
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
