#pragma once

#include <optional>
#include <string>

namespace bs {

// Opening files of the data dir. None follows a symbolic link planted at the file's own name (O_NOFOLLOW)
// and none is inherited by a program the game starts (O_CLOEXEC); files made here are readable by their
// owner only.
class PrivateFile {
public:
    // A descriptor for writing, or -1 with errno set. `exclusive` refuses a file that already exists.
    static int openForWriting(const std::string& path, bool exclusive = false);
    // The first line of the file without its line end; nothing when it cannot be opened.
    static std::optional<std::string> readFirstLine(const std::string& path);
    // Replaces the file's content with `text`; false when it cannot be written.
    static bool writeText(const std::string& path, const std::string& text);

    // A folder that only this user can enter: created with mode 0700 when missing; an existing one must
    // be a real folder (not a link) owned by this user, and is narrowed to 0700. False otherwise.
    static bool ensurePrivateFolder(const std::string& path, std::string& problem);
};

}  // namespace bs
