#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/HttpOptions.h"

namespace bs {

class AssetBundle;

// The files of the bundle cache under one root folder. Each bundle (known by its locator) has a
// folder; each cached version of it is an entry folder named "<version>_<crc as 8 hex digits>" holding
// the bundle file, its unpacked scenes and "entry.json". An entry is made in a scratch folder and
// renamed into place only when complete, so a stopped or failed fetch leaves no entry behind, and a
// bundle whose checksum does not match the expected one is never stored.
//
// Touches only the file system, never the engine: requests run it on their worker thread.
class BundleCacheStore {
public:
    // Answers false to stop; receives 0 to 1.
    using Progress = std::function<bool(float)>;

    explicit BundleCacheStore(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The last path segment without query ("package" for ".../Android/package?x=1").
    static std::string bundleName(std::string_view locator);
    std::filesystem::path bundleDirectory(std::string_view locator) const;
    static std::string entryName(int version, std::uint32_t crc);

    // The complete entry of that version and checksum (any checksum when crc is 0), or null. Throws
    // std::filesystem::filesystem_error when the cache cannot be read.
    std::shared_ptr<AssetBundle> find(std::string_view locator, int version, std::uint32_t crc) const;

    // Reads the bundle from its locator (a file path, or an address with "://"), checks it and stores
    // it as a new entry. Null with `error` set on failure.
    std::shared_ptr<AssetBundle> fetch(std::string_view locator, int version, std::uint32_t crc,
                                       const HttpOptions& options, const Progress& progress,
                                       std::string& error) const;

    // Removes every cached bundle; false with `error` set when something could not be removed.
    bool clear(std::string& error) const;

private:
    std::shared_ptr<AssetBundle> readEntry(const std::filesystem::path& entry) const;
    std::filesystem::path root_;
};

}  // namespace bs
