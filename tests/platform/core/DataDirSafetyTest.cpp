/*
 * Checks how the platform code behaves around files and processes it shares with the rest of the
 * system: the data folder below the temporary directory, the log file, private files and the
 * browser process. The tests plant links, files and folders where the code wants to write, then
 * check both what it used instead and that the planted target is unchanged. Environment variables
 * are replaced for the length of a test and put back by a guard object.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/PrivateFile.h"

namespace bs {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    TempDir() {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/bs-datadir-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() {
        // With an error code remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentOverride {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a variable saves its value. Setting it again must not replace
        // the original with the test's own value.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // An empty optional records that the variable was not set, so that it is removed
            // afterwards rather than set to an empty text. The value is copied because setenv may
            // invalidate the pointer getenv returned.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvironmentOverride() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A file that can't be opened gives an empty string, which zombieChildren relies on when a process
// ends while it is looking.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool isPrivateFolderOfMine(const std::string& path) {
    // lstat looks at the name itself, so a link to a private folder does not count as one. The
    // mask 077 covers all rights of group and others: mode 0700 passes, 0755 does not.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

TEST(DataDir, WithoutAHomeItIsAPrivateFolderOfThisUserAndNothingPlantedIsUsed) {
    // plant prepares the expected path before the data folder is chosen; the second folder serves
    // as the target of a link. usedAsIs tells whether the expected path may still be used.
    struct Case {
        const char* name;
        std::function<void(const std::string& expected, const std::string& elsewhere)> plant;
        bool usedAsIs;
    };
    const Case cases[] = {
        {"nothing there yet", [](const std::string&, const std::string&) {}, true},
        {"an own folder that others can enter is narrowed",
         [](const std::string& p, const std::string&) {
             // The mode is set in a separate step because the umask would take rights away from a
             // newly created folder.
             fs::create_directory(p);
             ::chmod(p.c_str(), 0777);
         },
         true},
        {"a link to another folder",
         [](const std::string& p, const std::string& elsewhere) { fs::create_directory_symlink(elsewhere, p); },
         false},
        {"a file", [](const std::string& p, const std::string&) { std::ofstream(p) << "x"; }, false},
        {"a folder of another user",
         [](const std::string& p, const std::string&) {
             fs::create_directory(p);
             // Giving a folder away needs root. GTEST_SKIP leaves only this lambda, so the loop
             // has to check for the skip itself, and the case stands last so that the others have
             // already run.
             if (::chown(p.c_str(), 4242, 4242) != 0) GTEST_SKIP() << "needs to give a folder away (root)";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before env and so destroyed after it: the environment is restored before the
        // folders are removed.
        TempDir tmp, elsewhere;
        EnvironmentOverride env;
        // Without these two variables the data folder has to be placed below TMPDIR, which points
        // to this case's own folder.
        env.set("HOME", nullptr);
        env.set("XDG_DATA_HOME", nullptr);
        env.set("TMPDIR", tmp.path.c_str());
        // The name contains the effective user id, for example broadside-1000 for user 1000.
        const std::string expected = tmp.path + "/broadside-" + std::to_string(::geteuid());
        c.plant(expected, elsewhere.path);
        if (::testing::Test::IsSkipped()) return;
        Application::initialize("", "");
        const std::string dir = Application::dataDir();
        if (c.usedAsIs) {
            EXPECT_EQ(dir, expected);
        } else {
            EXPECT_NE(dir, expected);
            // The replacement keeps the expected name as a prefix and adds a dash and a further
            // part. rfind with position 0 compares the start only.
            EXPECT_EQ(dir.rfind(expected + "-", 0), 0u) << dir;
        }
        EXPECT_TRUE(isPrivateFolderOfMine(dir)) << dir;
        // For the link case this shows that nothing was written through the link into the other
        // folder.
        EXPECT_TRUE(fs::is_empty(elsewhere.path));
    }
}

TEST(DataDir, TheLogFileDoesNotFollowALinkPlantedAtItsName) {
    TempDir dir;
    const std::string victim = dir.path + "/victim";
    std::ofstream(victim) << "keep\n";
    const std::string log = dir.path + "/player.log";
    fs::create_symlink(victim, log);
    // The echo setting belongs to the process, not to this test, so it is saved here and put back
    // below.
    const bool echo = Log::echoToStderr();
    Log::setEchoToStderr(false);
    Log::setFile(log);
    Log::info("a line that must not reach the victim");
    Log::setFile("");
    Log::setEchoToStderr(echo);
    EXPECT_EQ(slurp(victim), "keep\n");

    // Without a link the log is a file of the owner's only.
    fs::remove(log);
    Log::setFile(log);
    Log::info("written");
    Log::setFile("");
    EXPECT_NE(slurp(log).find("written"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // No right may be left for group or others, whatever umask the test runs under.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(PrivateFile, NeitherReadingNorWritingFollowsALink) {
    TempDir dir;
    const std::string victim = dir.path + "/victim";
    std::ofstream(victim) << "secret\n";
    const std::string link = dir.path + "/device-id";
    fs::create_symlink(victim, link);
    // The target has a readable first line, so an empty result can only come from refusing the
    // link.
    EXPECT_FALSE(PrivateFile::readFirstLine(link));
    EXPECT_FALSE(PrivateFile::writeText(link, "mine\n"));
    EXPECT_EQ(slurp(victim), "secret\n");

    const std::string plain = dir.path + "/plain";
    // The first line ends in a carriage return and a line feed, and neither may be part of what
    // readFirstLine returns.
    ASSERT_TRUE(PrivateFile::writeText(plain, "first\r\nsecond\n"));
    EXPECT_EQ(PrivateFile::readFirstLine(plain), "first");
    EXPECT_EQ(PrivateFile::openForWriting(plain, true), -1) << "an exclusive open refuses an existing file";
    EXPECT_FALSE(PrivateFile::readFirstLine(dir.path + "/missing"));
}

// Zombie children of this process running the program `name`.
int zombieChildren(const std::string& name) {
    int count = 0;
    const std::string me = std::to_string(::getpid());
    // Entries of /proc that are not processes have no readable stat file with parentheses and are
    // skipped below.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string stat = slurp(entry.path().string() + "/stat");
        // The program name stands in parentheses and may itself contain one, so the last closing
        // parenthesis marks its end.
        const auto close = stat.rfind(')');
        const auto open = stat.find('(');
        if (close == std::string::npos || open == std::string::npos) continue;
        // Skips the parenthesis and the space after it. From "42 (xdg-open) Z 7" this leaves "Z
        // 7": the state Z for a zombie, then the parent's process id.
        std::istringstream rest(stat.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == me && state == "Z" && stat.substr(open + 1, close - open - 1) == name) ++count;
    }
    return count;
}

TEST(OpenUrl, TheBrowserProcessIsReaped) {
    TempDir bin;
    const std::string opener = bin.path + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    fs::permissions(opener, fs::perms::owner_all);
    EnvironmentOverride env;
    // The script is the only program on this path, so no real browser can be started. The script
    // still runs because it names its shell by a full path.
    env.set("PATH", bin.path.c_str());
    env.set("BROADSIDE_NO_BROWSER", nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Application::openURL("https://example.org/" + std::to_string(i)));
    // Each child exits at once; the bound only keeps a broken reaper from hanging the test.
    int left = 3;
    // Looks every 10 ms, for about 5 seconds at most. A count of zero is accepted only from the
    // 22nd look on, because early on the children may not have exited yet and would not show as
    // zombies.
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = zombieChildren("xdg-open");
        if (left == 0 && i > 20) break;
    }
    EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace bs
