#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "TempDir.h"
#include "platform/storage/SettingsStore.h"

namespace {

using bs::SettingsStore;

std::int32_t intValue(int round, int i) {
    auto mixed = (static_cast<std::uint32_t>(round) * 1000003u + static_cast<std::uint32_t>(i)) * 2654435761u;
    return static_cast<std::int32_t>(mixed);
}
std::string textValue(int round, int i) {
    return "round " + std::to_string(round) + " entry " + std::to_string(i);
}
std::string intKey(int round, int i) {
    return "r" + std::to_string(round) + "k" + std::to_string(i);
}
std::string textKey(int round, int i) {
    return "r" + std::to_string(round) + "s" + std::to_string(i);
}

// Reads one acknowledgement; false at the end of the stream.
bool readAck(int fd, std::uint32_t& index) {
    char* out = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        ssize_t n = read(fd, out + got, sizeof index - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The child never returns into the test framework; it leaves with _exit, skipping every destructor, so
// nothing but the store's own per-write commits can have put the data in the file.
[[noreturn]] void writeBurstAndAcknowledge(const std::string& path, int round, int ackFd) {
    SettingsStore store(path);
    if (!store.persistent()) _exit(3);
    for (std::uint32_t i = 0; i < 10'000'000; ++i) {
        store.setInt(intKey(round, static_cast<int>(i)), intValue(round, static_cast<int>(i)));
        store.setString(textKey(round, static_cast<int>(i)), textValue(round, static_cast<int>(i)));
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(0);
}

TEST(StorageSettingsCrash, WritesOfAChildThatExitsWithoutClosingSurvive) {
    TempDir dir;
    const std::string path = dir.file("settings.sqlite3");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SettingsStore store(path);
        store.setInt("fromChild", 42);
        store.setFloat("ratio", 0.75f);
        store.setString("text", "written by a child");
        _exit(store.persistent() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SettingsStore store(path);
    EXPECT_EQ(store.getInt("fromChild"), 42);
    EXPECT_EQ(store.getFloat("ratio"), 0.75f);
    EXPECT_EQ(store.getString("text"), "written by a child");
    EXPECT_TRUE(store.integrityOk());
}

// Each round kills a child at a different point of its burst; later rounds find the file as the killed
// child left it (with a log that was never checkpointed or closed) and must keep everything acknowledged.
TEST(StorageSettingsCrash, KilledInBurstKeepsEveryAcknowledgedWrite) {
    TempDir dir;
    const std::string path = dir.file("settings.sqlite3");
    const std::uint32_t killAfter[] = {1, 60, 700, 2500};
    std::uint32_t acknowledged[std::size(killAfter)] = {};

    for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeBurstAndAcknowledge(path, round, fds[1]);
        }
        close(fds[1]);
        std::uint32_t index = 0;
        std::uint32_t count = 0;
        bool inOrder = true;
        while (readAck(fds[0], index)) {
            inOrder = inOrder && index == count;
            ++count;
            if (count == killAfter[round]) kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with status " << status;
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_TRUE(inOrder);
        EXPECT_GE(count, killAfter[round]);
        acknowledged[round] = count;
    }

    SettingsStore store(path);
    EXPECT_TRUE(store.integrityOk());
    std::size_t expectedAtLeast = 0;
    for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
        for (std::uint32_t i = 0; i < acknowledged[round]; ++i) {
            const int n = static_cast<int>(i);
            ASSERT_EQ(store.getInt(intKey(round, n), -1), intValue(round, n)) << intKey(round, n);
            ASSERT_EQ(store.getString(textKey(round, n)), textValue(round, n)) << textKey(round, n);
        }
        // The write in progress when the kill came may or may not have landed, but never half-way.
        const int next = static_cast<int>(acknowledged[round]);
        if (store.hasKey(intKey(round, next))) {
            EXPECT_EQ(store.getInt(intKey(round, next)), intValue(round, next));
        }
        if (store.hasKey(textKey(round, next))) {
            EXPECT_EQ(store.getString(textKey(round, next)), textValue(round, next));
        }
        expectedAtLeast += 2 * acknowledged[round];
    }
    EXPECT_GE(store.keys().size(), expectedAtLeast);
    EXPECT_LE(store.keys().size(), expectedAtLeast + 2 * std::size(killAfter));
}

}  // namespace
