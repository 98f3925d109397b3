#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/EventData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "sdk/support/QuorLogger.h"

namespace Countora {

namespace UI {
class Menu;
}

// The handler type of every analytics event: no arguments.
using EmptyEventHandler = std::function<void()>;

// A data dictionary that uses one of the keys the native side keeps for itself.
class ReservedKeyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The analytics entry point. Static operations validate, log with the prefix "Countora: ", forward to
// the native bridge and raise the running manager's event. The manager starts once the configuration
// files are read and only for a permitted payment channel; free-form and timed events and custom data
// given before that are kept and sent, in order, when it starts. Every manager component reports scene
// changes and time-scale pauses on its own, started or not.
class EventManager : public bs::Component {
public:
    static constexpr const char* CUSTOM_EVENT_NAME_KEY = "custom_event_name";
    static constexpr const char* END_TIMED_EVENT_KEY = "end_timed_event";
    static constexpr const char* BALANCER_CONFIG_VERSION_KEY = "version_config";
    static constexpr const char* BALANCER_CONFIG_VERSION_FIELD = "version_congig_save";
    static constexpr const char* SCENE_START = "scene_start";
    static constexpr const char* BUTTON_CLICK = "button_click";
    static constexpr const char* LEVEL_START = "level_start";
    static constexpr const char* LEVEL_WIN = "level_win";
    static constexpr const char* LEVEL_LOSE = "level_lose";
    static constexpr const char* LOOT_APPEND = "loot_append";
    static constexpr const char* LOOT_CONSUME = "loot_consume";
    static constexpr const char* GAME_OVER = "game_over";
    static constexpr const char* kBalancerClass = "TarnconfigsHandler";

    // An event given before the manager ran. timed: "start", "stop", or absent for a plain event.
    struct CachedEvent {
        std::string name;
        std::optional<EventData> data;
        std::optional<std::string> timed;
    };

    static bs::Ref<EventManager> Instance;
    static QuorLogging::QuorLogger quorLogger;
    static std::vector<std::string> PERMISSION_PAYMENT;
    static std::optional<EventData> custoData;
    static std::optional<std::vector<CachedEvent>> cachedLogEvents;
    static bool customCodeEnable;
    static bool ccDebugMode;
    static bool ccDebugMenu;
    static bool ccHandleController;

    std::string currentLevel;
    float currentTimescale = 1;
    bs::Event<> NewSceneEvent;
    bs::Event<> PauseEvent;
    bs::Event<> ResumeEvent;
    bs::Event<> StartLevelEvent;
    bs::Event<> LevelWinEvent;
    bs::Event<> LevelLoseEvent;
    bs::Event<> LootAppendEvent;
    bs::Event<> LootConsumeEvent;
    bs::Event<> StartSceneEvent;
    bs::Event<> ButtonClickEvent;
    bs::Event<> GameOverEvent;
    bs::Event<> LogEventEvent;
    bs::Event<> LogTimedEventEvent;
    bs::Event<> EndTimedEventEvent;
    bool DebugMode = false;
    bool DebugMenu = false;
    bool HandleController = false;
    std::string btnIdxOut;
    bool isGenerateEvent = false;
    std::vector<std::string> listGenerateEvents{"StartScene",  "ButtonClick", "LootAppend",
                                                "LootConsume", "StartLevel",  "LevelWin",
                                                "LevelLose",   "GameOver",    "LogEvent"};

    EventManager();

    // The debug menu, built (with the screen size of that moment) on first use of the class.
    static UI::Menu& newMenu();

    // A null data pointer is reported and the call dropped. A dictionary with a reserved key throws
    // ReservedKeyError; nothing is kept or sent then.
    static void LogEvent(const std::string& logEventName);
    static void LogEvent(const std::string& logEventName, const EventData* data);
    static void LogEvent(const std::string& logEventName, const EventData& data) {
        LogEvent(logEventName, &data);
    }
    // With data: more than 8 keys are cut to the last 8, in the caller's dictionary, once it is sent.
    static void LogTimedEvent(const std::string& timedEventName);
    static void LogTimedEvent(const std::string& timedEventName, EventData* data);
    static void LogTimedEvent(const std::string& timedEventName, EventData& data) {
        LogTimedEvent(timedEventName, &data);
    }
    static void EndTimedEvent(const std::string& timedEventName);
    // Null counts as empty, which does nothing; more than 8 keys are cut to the last 8 in the caller's
    // dictionary. Before start the dictionary is kept (the last one given wins).
    static void SetCustomData(EventData* data);
    static void SetCustomData(EventData& data) { SetCustomData(&data); }

    static void StartScene(int sceneID, const std::string& sceneName);
    static void StartLevel(const std::string& nameLevel, const std::string& mode);
    static void LevelWin(const std::string& nameLevel, const std::string& mode);
    static void LevelLose(const std::string& nameLevel, const std::string& mode);
    static void LootAppend(const std::string& name, int volume);
    static void LootConsume(const std::string& name, int volume, const std::string& target);
    static void ButtonClick(const std::string& nameButton);
    static void GameOver(const std::string& mode);

    // The balancer's configuration version, or empty when the app publishes none.
    static std::string BalancerConfigVersion();

    void DrawDebugMenu();
    void CloseDebugMenu();
    void GenerateEventsStart();
    void GenerateEventsStop();
    void GenerateEvent(const std::string& e);
    void RandomGenerate();

    // Runs once both configuration files are accepted.
    void LoadPlugin();

    void fields(bs::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onGui() override;
    void onApplicationPause(bool paused) override;

    // Back to the state of a new process: no running manager, empty cache, default switches, no menu.
    static void ResetStatics();

private:
    static void SendCachedEvents();
    static void CacheCutomData();
    static void CheckReservedKeys(const EventData& data);
    static void TrimToEightKeys(EventData& data);
    static void Cache(CachedEvent event);
};

}  // namespace Countora
