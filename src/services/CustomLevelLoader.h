#pragma once

#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"

// The one way screens change scenes: a request by name or build index first opens the small scene
// "loading", where this component (placed in that scene) loads localization and the audio settings,
// frees assets nothing uses any more (unless the same scene is being reloaded), waits loadWaitTime
// seconds of real time and loads the target in the background. With no request pending the target
// is startScene.
class CustomLevelLoader : public bs::Component {
public:
    static constexpr const char* kLoadingSceneName = "loading";

    // The request, carried across the scene change; it stays until the next request.
    static std::string sceneNameToLoad;
    static int sceneIndexToLoad;
    static bool isSameScene;

    std::string startScene = "Menu";
    float loadWaitTime = 0.5f;
    std::string sceneName;
    int sceneIndex = -1;

    static void LoadLevel(const std::string& scene_name);
    static void LoadLevel(int index);
    static void LoadStatic();

    void fields(bs::FieldVisitor& v) override;
    void awake() override;

    bs::Routine DoRoutine();
    bs::Routine Load();
    void LoadAsync();
    void LoadNormal();

    // How far the change has come, in [0, 1]: the preparation and the wait fill the first half, the
    // background load the second.
    float Progress() const;

    // Back to the state of a new process.
    static void ResetStatics();

private:
    bool waitStarted_ = false;
    double waitStart_ = 0;
    bs::AsyncOperationPtr loading_;
};
