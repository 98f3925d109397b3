#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/math.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiStyle.h"
#include "platform/input/KeyCode.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/support/QuorLogger.h"

namespace CustomCode {

// The start-up host, the one component of the scene "SceneCustomCode". It starts the configuration
// reader, and once both files are read derives its settings from them, creates the services listed as
// text resources in "CustomCode" (the SDK core, the quality setup, the analytics manager and the log
// console last), pushes its "cc" settings into them and opens build index 1, the loading scene. It
// lives for the whole run, pushes the settings again every frame and can draw a debug menu leading
// into the SDK's and the analytics package's menus.
class CustomResourcesManager : public bs::Component {
public:
    enum class DebugMenuState { Main = 1, QuorEvents = 2, Countora = 3 };

    static constexpr const char* CUSTOM_ITEM_PATH = "CustomCode";
    static constexpr int kCountoraButton = 0;
    static constexpr int kQuorEventsButton = 1;
    static constexpr int kExitButton = 100;

    std::string customCodeSceneName = "SceneCustomCode";
    std::string pluginsNames;
    bool shouldLoadNextScene = true;
    bool debugMenu = false;
    std::string assetBundlesNextSceneName;
    bool countoraDebugMode = false;
    bool quorEventsAutoInterstitial = true;
    QuorEvents::QuorEvents::AutoInterstitialScene::ListRef quorEventsAutoInterstitialScenes;
    bool quorEventsCrossAd = false;
    bool quorEventsAdAtStart = true;
    float quorEventsStartScreenOpacity = 0.95f;
    bool quorEventsDebugMode = false;
    bool quorEventsAutoPause = false;
    int quorEventsInterstitialDelay = 60;
    bool enableLogConsole = false;
    int consoleFontSize = 25;
    bool useTimestamp = false;
    bool consoleRepaint = false;
    bs::Color consoleTextColor{1, 1, 1, 1};
    bs::KeyCode consoleToggleKey = bs::KeyCode::BackQuote;
    float consoleShakeAcceleration = 5;
    bool cqsCustomMode = false;
    std::vector<std::string> classes;
    bool enableAssetBundles = false;
    bool enableCountora = true;
    bool enableQuorEvents = true;
    bool enableQuorLogger = true;
    bool enableCustomQualitySetup = true;
    bs::Ref<bs::GameObject> quorEventsGO;
    DebugMenuState debugMenuState = DebugMenuState::Main;
    std::optional<bs::GuiStyle> selectedButtonStyle;
    bs::GuiRect MenuRect;
    int gridX = 3, gridY = 6;
    int dx = 0, dy = 0;
    int btnIdx = -1;

    static bs::Ref<CustomResourcesManager> Instance;
    static bool isLoadScript;
    static bool isInit;
    static bool isLoading;
    static bs::Event<> EndInit;
    static QuorLogging::QuorLogger quorLogger;

    // Runs the callback at once when start-up has finished, else when it does.
    static void isInitPlugin(std::function<void()> callback);
    static void OnApplicationInactive();

    void Init();
    // Writes each "cc" setting of the services that differs from this component's.
    void ThrowParameters();
    void LoadPlugin();
    void MakeItems();
    void StartApp();

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onGui() override;
    void onDestroy() override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    // Back to the state of a new process.
    static void ResetStatics();

private:
    // The service names of the "CustomCode" folder, the log console moved to the end.
    static std::vector<std::string> ListServices();
    void MakeItem(const std::string& name);
    void SetPluginDebugMode(const std::string& plugin);
    void DrawMainMenu();
    void DrawExitButton();
    const bs::GuiStyle& ButtonStyle(int index) const;
};

}  // namespace CustomCode

template <>
struct bs::EnumNames<CustomCode::CustomResourcesManager::DebugMenuState> {
    static constexpr bs::EnumName list[] = {{"Main", 1}, {"QuorEvents", 2}, {"Countora", 3}};
};
