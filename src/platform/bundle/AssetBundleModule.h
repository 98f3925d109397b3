#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"

namespace bs {

class AssetBundleRequest;
class Engine;

// Drives the running asset-bundle requests: once per frame, before the updates, each one publishes its
// progress and, when its work is over, completes.
class AssetBundleModule : public EngineModule {
public:
    ~AssetBundleModule() override;

    // Adds the module unless the engine has it. Call it outside the engine's module hooks (at start-up,
    // or from a component's start or update).
    static void install(Engine& engine);
    static bool installed();

    // Requests to drive; held weakly, so a request nobody keeps is dropped.
    static void track(const std::shared_ptr<AssetBundleRequest>& request);

    void applySceneLoads() override;
    int order() const override { return -50; }

private:
    static std::vector<std::weak_ptr<AssetBundleRequest>>& requests();
};

}  // namespace bs
