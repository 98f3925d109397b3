/*
 * Moves a file and its companions to the first numbered name that is free for the whole group, so
 * copies set aside earlier keep their names and contents.
 */
#include "platform/storage/FileAside.h"

#include <filesystem>
#include <system_error>

namespace bs {
namespace {

// Looks at the link itself, so a dangling link still counts as taken; a lookup that fails counts
// as absent.
bool pathExists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

std::string moveFileAside(const std::string& path, std::initializer_list<const char*> companionSuffixes) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        bool taken = pathExists(aside);
        for (const char* suffix : companionSuffixes) taken = taken || pathExists(aside + suffix);
        if (taken) continue;
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        if (ec) return {};
        for (const char* suffix : companionSuffixes) {
            if (pathExists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
        }
        return aside;
    }
    return {};
}

}  // namespace bs
