#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/AsyncOperation.h"
#include "platform/net/HttpOptions.h"

namespace bs {

class AssetBundle;

// A cache-or-download request for an asset bundle: served from the bundle cache when the version and
// checksum are there, otherwise read from its locator, checked and stored first. The work runs on a
// worker thread; the engine polls the request once per frame (AssetBundleModule) and it completes on a
// frame after the one that started it, with either a bundle (its scenes registered with the
// SceneManager) or an error. Dropping the last handle stops the work.
class AssetBundleRequest : public AsyncOperation {
public:
    AssetBundleRequest(std::string locator, int version, std::uint32_t crc, std::filesystem::path cacheRoot,
                       HttpOptions options);
    ~AssetBundleRequest() override;
    AssetBundleRequest(const AssetBundleRequest&) = delete;
    AssetBundleRequest& operator=(const AssetBundleRequest&) = delete;

    const std::string& url() const { return locator_; }
    int version() const { return version_; }
    std::uint32_t crc() const { return crc_; }

    // Valid once done: the error text (empty on success) and the bundle (null on failure).
    const std::string& error() const { return error_; }
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    // True when the bundle came out of the cache without being read from its locator.
    bool servedFromCache() const { return fromCache_; }

    // Stops the work; the request then completes with an error.
    void cancel();

    // Publishes the worker's progress and, once its work is over, the result. False once done.
    bool poll();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    std::string locator_;
    int version_;
    std::uint32_t crc_;
    int startFrame_;
    std::string error_;
    std::shared_ptr<AssetBundle> bundle_;
    bool fromCache_ = false;
};

using AssetBundleRequestPtr = std::shared_ptr<AssetBundleRequest>;

}  // namespace bs
