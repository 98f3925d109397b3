/*
 * Small POSIX helpers for text files and folders meant for one user. Writing goes through a single
 * opener, and writeText then pushes its bytes into that descriptor until none are left. Open, read
 * and write calls interrupted by a signal (EINTR) are repeated; other system failures come back
 * through the return value.
 */
#include "platform/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bs {

int PrivateFile::openForWriting(const std::string& path, bool exclusive) {
    // O_EXCL fails with EEXIST and leaves the old file as it was; O_TRUNC empties it as soon as
    // the open succeeds, before a new byte is written.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::optional<std::string> PrivateFile::readFirstLine(const std::string& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[256];
    // A first line longer than this is no identifier; the bound keeps a huge file from being read whole.
    while (text.size() < 4096) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both stop here, so the result is whatever arrived, possibly
        // an empty string.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    ::close(fd);
    // Cutting at either character handles both line ends: "abc\r\ndef" gives "abc".
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.erase(end);
    return text;
}

bool PrivateFile::writeText(const std::string& path, const std::string& text) {
    const int fd = openForWriting(path);
    if (fd < 0) return false;
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // A write may take fewer bytes than offered: with 10 left and 4 taken, the next round
        // sends the remaining 6.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // close comes first in the condition so the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

bool PrivateFile::ensurePrivateFolder(const std::string& path, std::string& problem) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = "cannot create it (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    // EEXIST doesn't tell what stands at the path. lstat describes a link itself rather than its
    // target, so a link fails the folder test below.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        problem = "cannot look at it (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = "it is not a folder (a link or a file stands there)";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        problem = "it belongs to another user (" + std::to_string(st.st_uid) + ")";
        return false;
    }
    // 077 covers the group and other bits: 0755 leaves 055 and is narrowed, 0700 leaves 0 and
    // skips the chmod.
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        problem = "others can enter it and it cannot be narrowed (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    return true;
}

}  // namespace bs
