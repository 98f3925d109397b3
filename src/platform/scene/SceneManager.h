#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Event.h"

namespace bs {

struct Scene {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool isValid() const { return handle != 0; }
};

enum class LoadSceneMode { Single, Additive };

// Scene loading: the build list (content/build.json), immediate loads (taking effect at the start of the
// next frame's update phase), background loads with progress completing on a later frame, the
// scene-loaded notification and unloading unreferenced assets.
class SceneManager : public EngineModule {
public:
    SceneManager();
    ~SceneManager() override;

    static SceneManager& instance();
    static bool exists();

    // The build list, in scene index order.
    static const std::vector<std::string>& buildList();
    static int buildIndexOf(const std::string& name);
    static int sceneCountInBuildSettings();

    static void loadScene(const std::string& name);
    static void loadScene(int buildIndex);
    static AsyncOperationPtr loadSceneAsync(const std::string& name);
    static AsyncOperationPtr loadSceneAsync(int buildIndex);
    // Loads a scene file now, replacing the active scene (tests and the headless host use it).
    static bool loadSceneNow(const std::string& name);

    static Scene activeScene();
    static AsyncOperationPtr unloadUnusedAssets();

    // Scene content can also come from outside the build list (asset bundles): name -> file path.
    static void registerExternalScene(const std::string& name, const std::string& path);
    static bool hasScene(const std::string& name);
    // A scene name is one plain file name in the scene folder: not empty, no path separator, no NUL,
    // not "." or "..". Names outside the rule are refused everywhere, so no load reaches another folder.
    static bool validSceneName(const std::string& name);

    static Event<Scene, LoadSceneMode>& sceneLoaded();

    void applySceneLoads() override;
    int order() const override { return -100; }

private:
    struct Pending {
        std::string name;
        AsyncOperationPtr op;
        int framesLeft = 0;
        bool background = false;
    };
    static AsyncOperationPtr queue(const std::string& name, int buildIndex, bool background);
    bool performLoad(const std::string& name);
    std::string scenePath(const std::string& name) const;

    std::vector<std::string> build_;
    std::vector<std::pair<std::string, std::string>> external_;
    std::vector<Pending> pending_;
    std::vector<AsyncOperationPtr> unloads_;
    Event<Scene, LoadSceneMode> loaded_;
};

}  // namespace bs
