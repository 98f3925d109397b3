/*
 * Runs the cache lookup and the fetch on a worker thread and carries the outcome to the thread
 * that polls. The worker writes only to the Shared block; poll copies the result from there into
 * the request's own members, so the getters need no lock. Cancelling goes the other way, as a flag
 * the worker reads.
 */
#include "platform/bundle/AssetBundleRequest.h"

#include <atomic>
#include <mutex>

#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleCacheStore.h"
#include "platform/core/Time.h"

namespace bs {

// The atomics may be read while the worker runs. The error, the bundle and fromCache are written
// once, under the mutex, before finished is set.
struct AssetBundleRequest::Shared {
    std::atomic<float> progress{0.f};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::mutex mutex;
    std::string error;
    std::shared_ptr<AssetBundle> bundle;
    bool fromCache = false;
};

AssetBundleRequest::AssetBundleRequest(std::string locator, int version, std::uint32_t crc,
                                       std::filesystem::path cacheRoot, HttpOptions options)
    : shared_(std::make_shared<Shared>()),
      locator_(std::move(locator)),
      version_(version),
      crc_(crc),
      startFrame_(Time::frameCount()) {
    // The worker captures copies and the shared block but not the request itself. The locator is
    // copied from the member because the parameter has already been moved from.
    worker_ = std::thread([shared = shared_, locator = locator_, version, crc, root = std::move(cacheRoot),
                           options = std::move(options)] {
        const BundleCacheStore store(root);
        std::string error;
        std::shared_ptr<AssetBundle> bundle;
        bool fromCache = false;
        try {
            bundle = store.find(locator, version, crc);
            fromCache = bundle != nullptr;
        } catch (const std::exception& e) {
            error = std::string("AssetBundle cache cannot be read: ") + e.what();
        }
        // Only a plain miss goes on to the fetch; a cache that cannot be read ends the request
        // with its error.
        if (!bundle && error.empty()) {
            bundle = store.fetch(
                locator, version, crc, options,
                [&shared](float p) {
                    shared->progress.store(p);
                    return !shared->cancelled.load();
                },
                error);
        }
        {
            std::lock_guard lock(shared->mutex);
            shared->error = std::move(error);
            shared->bundle = std::move(bundle);
            shared->fromCache = fromCache;
        }
        // Set last, so a poll that sees it finds the result in place and has next to nothing to
        // wait for in join.
        shared->finished.store(true);
    });
}

AssetBundleRequest::~AssetBundleRequest() {
    // The flag has to come before the join, or dropping a request would wait for the whole fetch.
    shared_->cancelled.store(true);
    if (worker_.joinable()) worker_.join();
}

void AssetBundleRequest::cancel() {
    shared_->cancelled.store(true);
}

bool AssetBundleRequest::poll() {
    if (isDone()) return false;
    // A request started on frame 10 reports only progress during that frame, even if the worker is
    // already through, and completes on frame 11 at the earliest.
    if (!shared_->finished.load() || Time::frameCount() <= startFrame_) {
        setProgress(shared_->progress.load());
        return true;
    }
    worker_.join();
    {
        std::lock_guard lock(shared_->mutex);
        error_ = shared_->error;
        bundle_ = shared_->bundle;
        fromCache_ = shared_->fromCache;
    }
    // Keeps the rule that an empty error means success, even when the worker left neither a bundle
    // nor a text.
    if (!bundle_ && error_.empty()) error_ = "AssetBundle request failed";
    if (bundle_ && shared_->cancelled.load()) {
        // Stored before the stop arrived: the bundle stays cached, but the caller asked for nothing.
        bundle_.reset();
        error_ = "AssetBundle request was cancelled";
    }
    // Done before finish, so the scenes can be loaded by name as soon as the request counts as
    // complete.
    if (bundle_) bundle_->registerScenes();
    setProgress(1.f);
    finish();
    return false;
}

}  // namespace bs
