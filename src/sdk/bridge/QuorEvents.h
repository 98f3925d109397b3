#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "sdk/support/QuorLogger.h"

namespace QuorEvents {

namespace UI {
class Menu;
}

// The one persistent component through which the game reaches the native plugin. It starts once the
// configuration files are read, names its object "QuorEvents" (the address of every plugin message),
// registers that name with the plugin for each kind of service, and then every frame watches the
// scene, the time scale and the screen orientation, and turns the plugin's messages into the events
// of Ad, Policy, Internet and Sharing. All plugin calls go through NativeBridge.
class QuorEvents : public bs::Component {
public:
    // A scene whose start may bring an automatic interstitial; skip = never for this scene.
    struct AutoInterstitialScene {
        std::string name;
        bool skip = false;

        AutoInterstitialScene() = default;
        AutoInterstitialScene(std::string sceneName, bool skipScene = false)
            : name(std::move(sceneName)), skip(skipScene) {}

        using List = std::vector<AutoInterstitialScene>;
        // A missing list (null) differs from an empty one: missing lets every scene qualify.
        using ListRef = std::shared_ptr<List>;

        // fromInspector false: the source when it exists, else a new list from the project
        // information's scene names (empty, not missing, when it names none). fromInspector true:
        // the source (or a new empty list) with each entry's skip set from the project's scene list.
        static ListRef UpdateList(ListRef source, bool fromInspector = false);
    };

    static constexpr const char* CUSTOM_CODE_SCENE_NAME = "SceneCustomCode";
    static constexpr const char* NO_NEW_SCENE_EVENT = "NoNewSceneInterstitial";
    static constexpr const char* NAME_LAST_STARTUP_DAY = "LastStartupDay";
    static constexpr const char* kObjectName = "QuorEvents";

    // Settings (also authored in content, except the scene list).
    AutoInterstitialScene::ListRef autoInterstitialScenes;
    bool DebugMode = false;
    bool DebugMenu = false;
    bool HandleController = false;
    bool AutoInterstitial = true;
    bool CrossAd = false;
    bool AdAtStart = true;
    float StartScreenOpacity = 0.95f;
    int InterstitialDelay = 60;
    bool AutoPause = false;
    std::string btnIdxOut;
    // Frame watch state.
    std::string currentLevel;
    float time = 0;
    float currentTimescale = 1;
    // Empty until the first frame has seen an orientation.
    std::optional<bs::ScreenOrientation> CurrentOrientation;

    // Custom-code overrides written by the start-up host; in force while customCodeEnable is set.
    static AutoInterstitialScene::ListRef ccAutoInterstitialScenes;
    static bool ccDebugMode, ccDebugMenu, ccHandleController, ccAutoInterstitial, ccCrossAd, ccAdAtStart;
    static float ccStartScreenOpacity;
    static bool ccAutoPause;
    static int ccInterstitialDelay;
    static bool customCodeEnable;

    // The "QuorEvents: " logger the bridges and facades share.
    static QuorLogging::QuorLogger quorLogger;
    static bs::Ref<QuorEvents> Instance;
    static bool isInit;
    static std::string currentObjectName;
    static std::vector<std::string> PERMISSION_PAYMENT;
    static std::unique_ptr<UI::Menu> newMenu;

    // Start-up status sequence.
    static std::optional<std::vector<std::string>> statuses;
    static int indexStatus;
    static bool isProcessStatus;
    static bool fastChange;
    static int ALL_TIME;
    static bool shown;
    static bool ListenerReady;
    static bool adsLoaded;
    static bool firstShow;
    static float acum;
    static float deltaInterval;
    static bool TokenCancel;
    // The local calendar day of the year (1-366); tests replace it.
    static std::function<int()> localDayOfYear;

    static bs::Event<> NewSceneEvent;
    static bs::Event<> PauseEvent;
    static bs::Event<> ResumeEvent;
    static bs::Event<> ApplicationInactiveEvent;
    static bs::Event<> OrientationChangeEvent;
    static bs::Event<> InterstitialLoadedEvent;
    static bs::Event<> InterstitialFailedEvent;
    static bs::Event<> EndShowStatus;
    static bs::Event<std::string, float> ChangeStatus;
    static bs::Event<> EndInit;

    QuorEvents();
    ~QuorEvents() override;

    // Runs the callback at once when plugin loading has finished, else when it does.
    static void isInitPlugin(std::function<void()> callback);
    static void OnApplicationInactive();
    static void OnNewScene();
    static void OnPauseEvent();
    static void OnResumeEvent();
    static void onInterstitialFailedStatic();

    // The debug menu: made on first use and drawn; closing switches DebugMenu off and shows the root
    // folder next time.
    void DrawDebugMenu();
    void CloseDebugMenu();

    // Starts the status sequence: the statuses one after another over about ALL_TIME seconds of game
    // time, cut short once an interstitial has loaded. A sequence still running is stopped first: its
    // timer shares acum and TokenCancel with the new one.
    void SetStatusInside(std::vector<std::string> _statuses, bool isProcess);
    // Whether a start popup may be offered now (at most once a day, and only on a day on which an
    // interstitial loaded during the sequence); registers this object as interstitial listener.
    static bool isShowStartPopup();
    static bool isShowExitPopup();
    void interstitialLoadedEvent();
    void interstitialFailedEvent();

    // Plugin message handlers, reached by name through the engine's message delivery.
    void onAdEvent(const std::string& json);
    void onCrossClicked();
    void AdDisabledMessageHandler(const std::string& result);
    void AdEnabledMessageHandler(const std::string& result);
    void onPolicyHandler(const std::string& json);
    void onShareHandler(const std::string& json);
    void onInternetConnection(const std::string& connected);
    void onInterstitialLoaded();
    void onInterstitialFailed();

    // Automatic-interstitial switch: the five forwarders off, and on again when AutoInterstitial is.
    void ChangeAutoInterstitial();

    // Back to the state of a fresh process (statics, events, the menu); a process starts once, tests
    // start many.
    static void ResetStatics();

    void awake() override;
    void update() override;
    void onGui() override;
    void onLevelWasLoaded(int level) override;
    void onDestroy() override;
    void fields(bs::FieldVisitor& v) override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

private:
    void LoadPlugin();
    void ApplyCustomCode(bool everyFrame);
    void SubscribeForwarders();
    void UnsubscribeForwarders();
    void SetNewLevel();
    void ProcessTimescale();
    void ProcessOrientation();
    void OnSceneLoaded(bs::Scene scene, bs::LoadSceneMode mode);
    void StartPauseIfNecessary();
    void NextStatus();
    bs::Routine StatusTimer(float interval, std::function<void()> callback);

    bool sceneLoadedSubscribed_ = false;
    bs::RoutineHandle statusTimer_;
};

}  // namespace QuorEvents
