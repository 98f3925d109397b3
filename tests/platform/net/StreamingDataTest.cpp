/*
 * Checks that StreamingData finds and reads files by plain path, file URL or HTTP URL and reports
 * the outcome in one form. The folder is a setting shared by the process: locate() builds on it,
 * and TearDown() resets it so that no test inherits another's folder. read() returns a ReadResult
 * at once, while readAsync() returns an HttpRequest whose response toReadResult() turns into the
 * same type.
 */
#include "platform/net/StreamingData.h"

#include <gtest/gtest.h>

#include <string>

#include "TemporaryDirectory.h"
#include "platform/core/Application.h"
#include "platform/net/HttpClient.h"
#include "support/http/HttpTestServer.h"

namespace bs {
namespace {

using test::HttpTestServer;
using test::TemporaryDirectory;

class StreamingDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The space is there on purpose: it would need escaping in a URL, and the file must be
        // found through a plain path and through both kinds of file URL below.
        folder = dir / "Streaming Assets";
        std::filesystem::create_directories(folder);
        TemporaryDirectory::write(folder / "settings.json", "{\"entries\": []}");
    }
    void TearDown() override { StreamingData::resetPath(); }

    TemporaryDirectory dir;
    std::filesystem::path folder;
};

TEST(StreamingDataCombineTest, JoinsWithOneSlash) {
    struct Case {
        const char* base;
        const char* name;
        const char* joined;
    };
    for (const Case& c :
         {Case{"/data/StreamingAssets", "settings.json", "/data/StreamingAssets/settings.json"},
          Case{"/data/StreamingAssets/", "settings.json", "/data/StreamingAssets/settings.json"},
          Case{"file:///data/sa/", "/AssetBundles", "file:///data/sa/AssetBundles"},
          Case{"jar:file:///app.apk!/assets", "info.json", "jar:file:///app.apk!/assets/info.json"},
          Case{"", "info.json", "info.json"}}) {
        EXPECT_EQ(StreamingData::combine(c.base, c.name), c.joined);
    }
}

TEST_F(StreamingDataTest, FolderDefaultsToTheApplicationsAndCanBeSet) {
    EXPECT_EQ(StreamingData::path(), Application::streamingAssetsPath());
    StreamingData::setPath(folder.string());
    EXPECT_EQ(StreamingData::locate("settings.json"), (folder / "settings.json").string());
    StreamingData::resetPath();
    EXPECT_EQ(StreamingData::path(), Application::streamingAssetsPath());
}

TEST_F(StreamingDataTest, ReadsThroughTheFileSystemOrTheHttpClient) {
    HttpTestServer server;
    const std::string expected = "{\"entries\": []}";
    // errorPart is just a piece of the expected message, as the full text also depends on the path
    // or the URL.
    struct Case {
        std::string location;
        bool ok;
        std::string data;
        std::string errorPart;
    };
    // A folder must fail like a missing file and not read as empty data. The 404 must fail too,
    // with data left empty although the server sends a body with that status.
    const std::vector<Case> cases = {
        {(folder / "settings.json").string(), true, expected, ""},
        {"file://" + (folder / "settings.json").string(), true, expected, ""},
        {HttpClient::fileUrl(folder / "settings.json"), true, expected, ""},
        {server.url("/text"), true, "hello, world", ""},
        {(folder / "missing.txt").string(), false, "", "No such file"},
        {folder.string(), false, "", "directory"},
        {"file://" + (folder / "missing.txt").string(), false, "", "missing.txt"},
        {server.url("/status/404"), false, "", "404 Not Found"},
    };
    for (const Case& c : cases) {
        StreamingData::ReadResult result = StreamingData::read(c.location);
        EXPECT_EQ(result.ok, c.ok) << c.location << ": " << result.error;
        EXPECT_EQ(result.data, c.data) << c.location;
        if (c.ok) {
            EXPECT_EQ(result.error, "") << c.location;
        } else {
            EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
                << c.location << ": " << result.error;
        }
    }
}

TEST_F(StreamingDataTest, ReadsAsynchronously) {
    HttpTestServer server;
    // All three are started before the first wait, so none depends on another having finished.
    HttpRequest plain = StreamingData::readAsync((folder / "settings.json").string());
    HttpRequest remote = StreamingData::readAsync(server.url("/text"));
    HttpRequest missing = StreamingData::readAsync((folder / "missing.txt").string());

    StreamingData::ReadResult plainResult = StreamingData::toReadResult(plain.wait());
    EXPECT_TRUE(plainResult.ok) << plainResult.error;
    EXPECT_EQ(plainResult.data, "{\"entries\": []}");
    EXPECT_EQ(StreamingData::toReadResult(remote.wait()).data, "hello, world");
    // A missing file shows up only here, in the result; starting the read still yields a handle
    // that can be waited on.
    StreamingData::ReadResult missingResult = StreamingData::toReadResult(missing.wait());
    EXPECT_FALSE(missingResult.ok);
    EXPECT_FALSE(missingResult.error.empty());
}

}  // namespace
}  // namespace bs
