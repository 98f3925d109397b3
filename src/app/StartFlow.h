#pragma once

#include <string>

#include "app/CommandLine.h"
#include "platform/core/Ref.h"

namespace bs {

class Engine;
class GameObject;
struct Scene;
enum class LoadSceneMode;
}  // namespace bs

class BattleReport;

namespace bs {

// The player's road: it opens "SceneCustomCode", whose host brings the services up and goes on
// through "loading" to "Menu". A persistent "Pilot" object watches every battle with a fresh
// BattleReport; with the autopilot on, each arrival in the menu starts a battle through the scene
// loader, as the menu's Play button does.
class StartFlow {
public:
    static constexpr const char* kFirstScene = "SceneCustomCode";
    static constexpr const char* kMenuScene = "Menu";

    // withOverlay: the end-of-match band over the battle (window mode).
    StartFlow(Engine& engine, const CommandLine& cmd, bool withOverlay);
    ~StartFlow();
    StartFlow(const StartFlow&) = delete;
    StartFlow& operator=(const StartFlow&) = delete;

    // Opens the first scene now; false (with the reason logged) when it cannot be opened.
    bool begin();
    // The report of the battle now showing or last shown; null before the first battle.
    BattleReport* report() const;
    // How many battles have started.
    int battles() const { return battles_; }
    const std::string& battleScene() const { return battleScene_; }

    // Leaves the battle for the menu through the scene loader.
    static void returnToMenu();

private:
    void onSceneLoaded(Scene scene, LoadSceneMode mode);

    Engine& engine_;
    const CommandLine& cmd_;
    std::string battleScene_;
    Ref<GameObject> pilot_;
    int battles_ = 0;
};

}  // namespace bs
