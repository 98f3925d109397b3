#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/bundle/AssetBundleRequest.h"
#include "platform/net/HttpOptions.h"

namespace bs {

// The engine's versioned asset-bundle cache, in the data dir ("AssetBundleCache"), keyed by the
// bundle's locator, its version and its checksum (the CRC-32 of the bundle file).
class AssetBundleCache {
public:
    static std::filesystem::path directory();

    // Whether the cache holds a complete entry of the bundle at that version with that checksum (any
    // checksum when crc is 0). Throws std::filesystem::filesystem_error when the cache cannot be read.
    static bool isVersionCached(std::string_view locator, int version, std::uint32_t crc = 0);

    // Removes every cached bundle; false (with an error logged) when that failed.
    static bool clearCache();

    // Starts a request for the bundle at `locator`: a file path, or an address with "://" (file://,
    // http://, https://). A checksum of 0 accepts any bundle; any other value must equal the bundle's
    // CRC-32, or the bundle is rejected and not cached. Needs the AssetBundleModule in the engine.
    static AssetBundleRequestPtr loadFromCacheOrDownload(std::string_view locator, int version,
                                                         std::uint32_t crc = 0, HttpOptions options = {});
};

}  // namespace bs
