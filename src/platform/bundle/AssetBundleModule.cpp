/*
 * Keeps one static list of requests and polls it each time applySceneLoads runs, dropping those
 * that are done or that nobody holds. The list exists apart from any module, so track works before
 * one is installed, and the destructor empties it.
 */
#include "platform/bundle/AssetBundleModule.h"

#include "platform/bundle/AssetBundleRequest.h"
#include "platform/core/Engine.h"

namespace bs {

std::vector<std::weak_ptr<AssetBundleRequest>>& AssetBundleModule::requests() {
    static std::vector<std::weak_ptr<AssetBundleRequest>> list;
    return list;
}

AssetBundleModule::~AssetBundleModule() {
    requests().clear();
}

void AssetBundleModule::install(Engine& engine) {
    if (!engine.module<AssetBundleModule>()) engine.addModule(std::make_unique<AssetBundleModule>());
}

bool AssetBundleModule::installed() {
    return Engine::exists() && Engine::current().module<AssetBundleModule>();
}

void AssetBundleModule::track(const std::shared_ptr<AssetBundleRequest>& request) {
    requests().push_back(request);
}

void AssetBundleModule::applySceneLoads() {
    // A completion handler may start another request; it joins the list for the next frame.
    std::vector<std::weak_ptr<AssetBundleRequest>> work;
    work.swap(requests());
    std::vector<std::weak_ptr<AssetBundleRequest>> keep;
    for (auto& weak : work) {
        // The locked pointer keeps the request alive through poll, even when a completion handler
        // lets go of the last other handle.
        if (auto r = weak.lock())
            if (r->poll()) keep.push_back(weak);
    }
    auto& list = requests();
    // Requests still running go ahead of those tracked during this pass, which keeps the list in
    // starting order.
    keep.insert(keep.end(), list.begin(), list.end());
    list.swap(keep);
}

}  // namespace bs
