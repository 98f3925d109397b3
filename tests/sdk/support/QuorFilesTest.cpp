/*
 * Creates, overwrites and deletes files in a real temporary directory, then compares the bytes on
 * disk and the captured log lines with what is expected. The fixture gives each test its own
 * directory, named from the process id and the test name and removed both before and after the
 * test. The last test leaves the disk alone and checks in a test world that a second component
 * does not displace the first.
 */
#include "sdk/support/QuorFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "support/TestWorld.h"

using QuorUtils::QuorFiles;
namespace fs = std::filesystem;

namespace {

class QuorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quor-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an aborted run may have left this name behind. The folder is
        // only cleared here, not made: tests that need it beforehand create it themselves.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps line ends and NUL bytes as they are on disk. A file that cannot be opened
    // reads as an empty string.
    static std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bs::test::LogCapture log;
    fs::path dir;
};

TEST_F(QuorFilesTest, CreateMakesTheFolderAndWritesExactBytes) {
    const std::string folder = (dir / "a" / "b").string();
    // The NUL is added through std::string(1, '\0') because a plain literal would end at it. The
    // result is 18 bytes: 12 of UTF-8 letters, a newline, the NUL and "tail".
    const std::string content =
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n" + std::string(1, '\0') + "tail";
    QuorFiles::Create(folder, "note.txt", content);
    const fs::path file = fs::path(folder) / "note.txt";
    EXPECT_EQ(bytes(file), content);
    EXPECT_TRUE(log.contains("QuorFiles: Created file: " + folder + "/note.txt"));
}

TEST_F(QuorFilesTest, CreateOverwrites) {
    QuorFiles::Create(dir.string(), "f.txt", "a much longer first content");
    // The second content is shorter, so a tail of the first would show if the file were not
    // truncated.
    QuorFiles::Create(dir.string(), "f.txt", "short");
    EXPECT_EQ(bytes(dir / "f.txt"), "short");
}

TEST_F(QuorFilesTest, CreateFailureIsThrownWithoutALogLine) {
    fs::create_directories(dir);
    std::ofstream(dir / "plain") << "x";
    // A regular file stands where the folder should be, so no folder can be made there.
    EXPECT_THROW(QuorFiles::Create((dir / "plain").string(), "f.txt", "y"), std::runtime_error);
    EXPECT_FALSE(log.contains("Created file"));
}

TEST_F(QuorFilesTest, DeleteRemovesAnExistingFile) {
    QuorFiles::Create(dir.string(), "gone.txt", "x");
    const std::string path = (dir / "gone.txt").string();
    QuorFiles::Delete(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(log.contains("QuorFiles: " + path + " deleted successfully!"));
}

TEST_F(QuorFilesTest, DeleteOfAMissingFileWarnsAndChangesNothing) {
    fs::create_directories(dir);
    std::ofstream(dir / "other.txt") << "stays";
    const std::string path = (dir / "missing.txt").string();
    QuorFiles::Delete(path);
    EXPECT_TRUE(log.contains("QuorFiles: " + path + " not found!"));
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(bytes(dir / "other.txt"), "stays");
}

TEST_F(QuorFilesTest, OneInstanceSurvives) {
    bs::test::TestWorld world;
    QuorFiles& first = world.create("QuorFiles").addComponent<QuorFiles>();
    bs::GameObject& other = world.create("QuorFiles");
    // A Ref is tested after the step instead of the plain reference, which may dangle once the
    // object is gone.
    const bs::Ref<bs::GameObject> second(&other);
    other.addComponent<QuorFiles>();
    world.step();
    EXPECT_FALSE(second);
    EXPECT_EQ(QuorFiles::Instance.get(), &first);
}

}  // namespace
