/*
 * Offers the bundle cache through static calls that keep no state of their own. The lookup and the
 * clearing each build a BundleCacheStore on the cache directory for that one call; loading creates
 * a request, whose constructor starts the work, and passes it to the AssetBundleModule to be
 * polled.
 */
#include "platform/bundle/AssetBundleCache.h"

#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/AssetBundleModule.h"
#include "platform/bundle/BundleCacheStore.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace bs {

std::filesystem::path AssetBundleCache::directory() {
    return std::filesystem::path(Application::dataDir()) / "AssetBundleCache";
}

bool AssetBundleCache::isVersionCached(std::string_view locator, int version, std::uint32_t crc) {
    return BundleCacheStore(directory()).find(locator, version, crc) != nullptr;
}

bool AssetBundleCache::clearCache() {
    std::string error;
    if (BundleCacheStore(directory()).clear(error)) return true;
    Log::error(error);
    return false;
}

AssetBundleRequestPtr AssetBundleCache::loadFromCacheOrDownload(std::string_view locator, int version,
                                                                std::uint32_t crc, HttpOptions options) {
    // Only a warning: the worker starts all the same and the request is still tracked, so a module
    // installed later picks it up as long as the caller holds it.
    if (!AssetBundleModule::installed())
        Log::warning(
            "AssetBundleCache: the AssetBundleModule is not installed; the request will not complete");
    auto request = std::make_shared<AssetBundleRequest>(std::string(locator), version, crc, directory(),
                                                        std::move(options));
    AssetBundleModule::track(request);
    return request;
}

}  // namespace bs
