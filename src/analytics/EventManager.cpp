/*
 * Takes analytics calls and passes them to the native bridge, the log and the running manager's
 * event, in that order. Named events, timed events and custom data depend on Instance: while it is
 * unset they wait in static storage, and LoadPlugin() drains that storage after choosing the one
 * manager. The predefined events, such as scenes, levels and loot, skip the waiting and go to the
 * bridge at once. A component's start() leads to LoadPlugin() when the configuration has been
 * read, while its update() watches the active scene and the time scale.
 */
#include "analytics/EventManager.h"

#include <algorithm>
#include <utility>

#include "analytics/Menu.h"
#include "analytics/NamedStaticValues.h"
#include "analytics/NativeBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "sdk/support/QuorParseJsonConfig.h"

namespace Countora {

bs::Ref<EventManager> EventManager::Instance;
QuorLogging::QuorLogger EventManager::quorLogger = QuorLogging::QuorLogger::GetInstance("Countora: ");
// "_ALL" permits every payment channel; LoadPlugin() compares the other entries with the build's
// channel exactly.
std::vector<std::string> EventManager::PERMISSION_PAYMENT{"_ALL"};
// Custom data waiting for a manager. It is already checked and trimmed when it is stored.
std::optional<EventData> EventManager::custoData;
// Absent until the first early event, and absent again once SendCachedEvents() has taken the list.
std::optional<std::vector<EventManager::CachedEvent>> EventManager::cachedLogEvents;
// While true, the three cc switches below overwrite the component's own switches at load and on
// each update.
bool EventManager::customCodeEnable = false;
bool EventManager::ccDebugMode = false;
bool EventManager::ccDebugMenu = false;
bool EventManager::ccHandleController = false;

namespace {

constexpr const char* kGeneratorTag = "RandomGenerate";
constexpr std::size_t kMaxDataKeys = 8;

// One menu shared by all manager components. It lives here as a pointer because the header only
// declares the Menu type.
std::unique_ptr<UI::Menu>& menuSlot() {
    static std::unique_ptr<UI::Menu> menu;
    return menu;
}

// Decides between sending and caching: true from the moment LoadPlugin() sets Instance.
bool running() {
    return static_cast<bool>(EventManager::Instance);
}

// Takes a pointer to an event member and raises that event on the running manager. Without a
// manager it does nothing, so static calls may use it at any time.
template <class M>
void raiseOnRunning(M member) {
    if (EventManager* m = EventManager::Instance.get()) (m->*member).raise();
}

}  // namespace

EventManager::EventManager() {
    newMenu();
}

// Returns the existing menu if there is one; only the first call, or the first after
// ResetStatics(), builds it.
UI::Menu& EventManager::newMenu() {
    std::unique_ptr<UI::Menu>& menu = menuSlot();
    if (!menu) menu = std::make_unique<UI::Menu>();
    return *menu;
}

// Destroys the menu too, so a reference obtained from newMenu() must not be used after this. The
// logger is left as it is.
void EventManager::ResetStatics() {
    Instance.reset();
    PERMISSION_PAYMENT = {"_ALL"};
    custoData.reset();
    cachedLogEvents.reset();
    customCodeEnable = false;
    ccDebugMode = false;
    ccDebugMenu = false;
    ccHandleController = false;
    menuSlot().reset();
}

void EventManager::fields(bs::FieldVisitor& v) {
    v.field("DebugMode", DebugMode);
    v.field("DebugMenu", DebugMenu);
    v.field("HandleController", HandleController);
    v.field("listGenerateEvents", listGenerateEvents);
}

// Callers run this before they cache, trim or send, so a throw leaves nothing half done and
// replayed events have already passed the check.
void EventManager::CheckReservedKeys(const EventData& data) {
    if (data.contains(CUSTOM_EVENT_NAME_KEY))
        throw ReservedKeyError("Нельзя использовать custom_event_name в качестве ключа кастомного события!");
    if (data.contains(END_TIMED_EVENT_KEY))
        throw ReservedKeyError("Нельзя использовать end_timed_event в качестве ключа кастомного события!");
}

// Drops the keys that were set first. With 10 keys, 10 - 8 = 2 are dropped, the first two, and the
// other eight keep their order.
void EventManager::TrimToEightKeys(EventData& data) {
    if (data.size() <= kMaxDataKeys) return;
    // The keys are copied before anything is erased, since erasing during the walk would
    // invalidate its iterators and change the size that the limit is computed from.
    std::vector<std::string> dropped;
    for (const auto& entry : data) {
        if (dropped.size() == data.size() - kMaxDataKeys) break;
        dropped.push_back(entry.first);
    }
    for (const std::string& key : dropped) {
        data.erase(key);
        bs::Log::warning("Был удален эвент: " + key);
    }
}

void EventManager::Cache(CachedEvent event) {
    if (!cachedLogEvents) cachedLogEvents.emplace();
    cachedLogEvents->push_back(std::move(event));
}

// The dictionary is sent whole, whatever its size; the eight-key cut applies to timed events and
// custom data.
void EventManager::LogEvent(const std::string& logEventName, const EventData* data) {
    if (logEventName.empty()) {
        quorLogger.LogError("ERROR Empty logEventName at LogEvent");
        return;
    }
    if (data == nullptr) {
        quorLogger.LogError("ERROR Data is null at LogEvent");
        return;
    }
    // Comes before the running() test, so a reserved key throws at the caller even before a
    // manager runs, not later during the replay.
    CheckReservedKeys(*data);
    if (!running()) {
        // Stores a copy, so the caller may change or destroy its dictionary afterwards.
        Cache({logEventName, *data, std::nullopt});
        return;
    }
    NativeBridge::LogEvent(logEventName, *data);
    quorLogger.Log("LogEvent, with name: " + logEventName + ", data: " + data->toJson());
    raiseOnRunning(&EventManager::LogEventEvent);
}

void EventManager::LogEvent(const std::string& logEventName) {
    if (logEventName.empty()) {
        quorLogger.LogError("ERROR Empty logEventName; LogEvent");
        return;
    }
    if (!running()) {
        Cache({logEventName, std::nullopt, std::nullopt});
        return;
    }
    NativeBridge::LogEvent(logEventName);
    quorLogger.Log("LogEvent, with name: " + logEventName);
    raiseOnRunning(&EventManager::LogEventEvent);
}

// Takes a mutable dictionary because a direct send trims the caller's own object.
void EventManager::LogTimedEvent(const std::string& timedEventName, EventData* data) {
    if (timedEventName.empty()) {
        quorLogger.LogError("ERROR Empty timedEventName at LogTimedEvent");
        return;
    }
    if (data == nullptr) {
        quorLogger.LogError("ERROR Data is null at LogTimedEvent");
        return;
    }
    CheckReservedKeys(*data);
    if (!running()) {
        // The copy is kept untrimmed and the caller's dictionary stays as it was; the replay trims
        // the copy.
        Cache({timedEventName, *data, "start"});
        return;
    }
    TrimToEightKeys(*data);
    NativeBridge::LogTimedEvent(timedEventName, *data);
    quorLogger.Log("LogTimedEvent, with name: " + timedEventName + ", data: " + data->toJson());
    raiseOnRunning(&EventManager::LogTimedEventEvent);
}

void EventManager::LogTimedEvent(const std::string& timedEventName) {
    if (timedEventName.empty()) {
        quorLogger.LogError("ERROR Empty timedEventName at LogTimedEvent");
        return;
    }
    if (!running()) {
        Cache({timedEventName, std::nullopt, "start"});
        return;
    }
    NativeBridge::LogTimedEvent(timedEventName);
    quorLogger.Log("LogTimedEvent, with name: " + timedEventName);
    raiseOnRunning(&EventManager::LogTimedEventEvent);
}

void EventManager::EndTimedEvent(const std::string& timedEventName) {
    if (timedEventName.empty()) {
        quorLogger.LogError("ERROR Empty timedEventName at EndTimedEvent");
        return;
    }
    if (!running()) {
        // "stop" makes the replay call EndTimedEvent(). It shares the list with the "start"
        // entries, so a start and its end are replayed in the order they were given.
        Cache({timedEventName, std::nullopt, "stop"});
        return;
    }
    NativeBridge::EndTimedEvent(timedEventName);
    quorLogger.Log("EndTimedEvent: " + timedEventName);
    raiseOnRunning(&EventManager::EndTimedEventEvent);
}

// Raises no manager event, unlike the Log calls.
void EventManager::SetCustomData(EventData* data) {
    EventData none;
    EventData& d = data != nullptr ? *data : none;
    CheckReservedKeys(d);
    // Returning here also leaves custom data kept by an earlier call in place, so an empty
    // dictionary does not clear it.
    if (d.empty()) return;
    // Runs before the running() test, so the caller's dictionary is cut even when the data is only
    // being kept.
    TrimToEightKeys(d);
    if (!running()) {
        custoData = d;
        return;
    }
    NativeBridge::SetCustomData(d);
    quorLogger.Log("SetCustomData  : " + d.toJson());
}

// This and the other predefined events below have no running() test: the bridge and the log get
// them even without a manager, and they are never cached. Only the event at the end needs a
// running manager.
void EventManager::StartScene(int sceneID, const std::string& sceneName) {
    NativeBridge::StartScene(sceneID, sceneName);
    quorLogger.Log("StartScene, sceneName=" + sceneName + ", sceneID=" + std::to_string(sceneID));
    raiseOnRunning(&EventManager::StartSceneEvent);
}

void EventManager::StartLevel(const std::string& nameLevel, const std::string& mode) {
    NativeBridge::StartLevel(nameLevel, mode);
    quorLogger.Log("StartLevel, nameLevel=" + nameLevel + ", mode=" + mode);
    raiseOnRunning(&EventManager::StartLevelEvent);
}

void EventManager::LevelWin(const std::string& nameLevel, const std::string& mode) {
    NativeBridge::LevelWin(nameLevel, mode);
    quorLogger.Log("LevelWin, nameLevel=" + nameLevel + ", mode=" + mode);
    raiseOnRunning(&EventManager::LevelWinEvent);
}

void EventManager::LevelLose(const std::string& nameLevel, const std::string& mode) {
    NativeBridge::LevelLose(nameLevel, mode);
    quorLogger.Log("LevelLose, nameLevel=" + nameLevel + ", mode=" + mode);
    raiseOnRunning(&EventManager::LevelLoseEvent);
}

void EventManager::LootAppend(const std::string& name, int volume) {
    NativeBridge::LootAppend(name, volume);
    quorLogger.Log("LootAppend, name=" + name + ", volume=" + std::to_string(volume));
    raiseOnRunning(&EventManager::LootAppendEvent);
}

void EventManager::LootConsume(const std::string& name, int volume, const std::string& target) {
    NativeBridge::LootConsume(name, volume, target);
    quorLogger.Log("LootConsume, name=" + name + ", volume=" + std::to_string(volume) + ", target=" + target);
    raiseOnRunning(&EventManager::LootConsumeEvent);
}

void EventManager::ButtonClick(const std::string& nameButton) {
    NativeBridge::ButtonClick(nameButton);
    quorLogger.Log("ButtonClick, nameButton=" + nameButton);
    raiseOnRunning(&EventManager::ButtonClickEvent);
}

void EventManager::GameOver(const std::string& mode) {
    NativeBridge::GameOver(mode);
    quorLogger.Log("GameOver, mode=" + mode);
    raiseOnRunning(&EventManager::GameOverEvent);
}

std::string EventManager::BalancerConfigVersion() {
    return NamedStaticValues::Find(kBalancerClass, BALANCER_CONFIG_VERSION_FIELD).value_or("");
}

void EventManager::start() {
    using QuorConfigsParser::QuorParseJsonConfig;
    // Creates the configuration reader only if none exists, so several managers share one.
    if (!QuorParseJsonConfig::instance)
        bs::Engine::current()
            .createGameObject(QuorParseJsonConfig::kObjectName)
            .addComponent<QuorParseJsonConfig>();
    // The callback can run after start() has returned, so it holds a reference and tests it before
    // calling LoadPlugin().
    const bs::Ref<EventManager> self(this);
    QuorParseJsonConfig::isParseEnd([self] {
        if (self) self->LoadPlugin();
    });
}

void EventManager::LoadPlugin() {
    // Another manager already runs, so this one goes, together with its whole game object and any
    // other components on it.
    if (Instance && Instance.get() != this) {
        bs::destroy(gameObject());
        return;
    }
    const auto params = QuorConfigsParser::QuorParseJsonConfig::GetQuorBuildParams();
    const std::string payment = params ? params->payment : std::string();
    // With the list {"a", "b"}, channel "b" is permitted and "c" is not. Without build parameters
    // the channel is empty, which "_ALL" still permits.
    const bool permitted = std::any_of(PERMISSION_PAYMENT.begin(), PERMISSION_PAYMENT.end(),
                                       [&](const std::string& p) { return p == payment || p == "_ALL"; });
    if (!permitted) {
        bs::destroy(gameObject());
        return;
    }
    // Must come before the cached items are sent: they pass through the public calls, which would
    // put them back in the cache while running() is false.
    Instance = bs::Ref<EventManager>(this);
    bs::Engine::current().dontDestroyOnLoad(gameObject());
    // Has to precede the replay: on Android this call looks up the plugin's class, and calls made
    // while the class is absent are lost.
    NativeBridge::StartApp();
    // Copied before DebugMode is tested below, so that custom code can turn on the bridge's debug
    // mode.
    if (customCodeEnable) {
        DebugMenu = ccDebugMenu;
        DebugMode = ccDebugMode;
        HandleController = ccHandleController;
    }
    // The bridge's debug mode is only ever switched on here.
    if (DebugMode) NativeBridge::SetDebugMode(true);
    // Early events reach the bridge before the early custom data, whatever order they were given
    // in.
    SendCachedEvents();
    CacheCutomData();
}

// Replays each entry through the public call it came from, so it is logged and raises its event
// like a direct call.
void EventManager::SendCachedEvents() {
    if (!cachedLogEvents) return;
    // The list is moved out and reset first, so the loop walks a local vector that no call made
    // during the replay can append to.
    std::vector<CachedEvent> events = std::move(*cachedLogEvents);
    cachedLogEvents.reset();
    for (CachedEvent& e : events) {
        // An absent timed value compares unequal to "start", so plain events fall through to the
        // last two branches.
        if (e.timed == "start") {
            if (e.data)
                LogTimedEvent(e.name, &*e.data);
            else
                LogTimedEvent(e.name);
        } else if (e.timed) {
            EndTimedEvent(e.name);
        } else if (e.data) {
            LogEvent(e.name, &*e.data);
        } else {
            LogEvent(e.name);
        }
    }
}

// The data was trimmed when it was stored, so SetCustomData() cuts nothing more and, with a
// manager running, sends it.
void EventManager::CacheCutomData() {
    if (!custoData) return;
    EventData data = std::move(*custoData);
    custoData.reset();
    SetCustomData(&data);
}

// Needs no running manager. StartSceneEvent is raised on Instance, whereas the scene, pause and
// resume events raised here belong to this component.
void EventManager::update() {
    if (customCodeEnable) {
        DebugMenu = ccDebugMenu;
        DebugMode = ccDebugMode;
        HandleController = ccHandleController;
    }
    const bs::SceneInfo& scene = bs::Engine::current().activeScene();
    if (scene.name != currentLevel) {
        // Stored before the events, so handlers that read currentLevel see the new scene, and the
        // change is reported once.
        currentLevel = scene.name;
        StartScene(scene.buildIndex, scene.name);
        NewSceneEvent.raise();
    }
    const float timeScale = bs::Time::timeScale();
    // Going from 1 to 0.5 only stores the value. Going from 0 to 0.5 stores it and then raises
    // ResumeEvent, since the value before was 0.
    if (timeScale != 0) {
        const float before = currentTimescale;
        currentTimescale = timeScale;
        if (before == 0) ResumeEvent.raise();
    } else {
        // Raised on every update while the scale is 0, so handlers must accept repeats. In the
        // first of them currentTimescale still holds the last non-zero scale, because it is set to
        // 0 afterwards.
        PauseEvent.raise();
        currentTimescale = 0;
    }
}

void EventManager::onGui() {
    // With custom code enabled the menu is not drawn from here, even if DebugMenu is true.
    if (DebugMenu && !customCodeEnable) DrawDebugMenu();
}

void EventManager::onApplicationPause(bool paused) {
    if (paused) {
        quorLogger.Log("Pause");
        NativeBridge::PauseApp();
    } else {
        quorLogger.Log("Resume");
        NativeBridge::ResumeApp();
    }
}

void EventManager::DrawDebugMenu() {
    newMenu().Show();
}

// Hides and resets the menu but does not destroy it, so the next drawing uses the same object.
void EventManager::CloseDebugMenu() {
    DebugMenu = false;
    newMenu().Reset();
}

void EventManager::GenerateEventsStart() {
    isGenerateEvent = true;
    // GenerateEventsStop() cancels by this tag, so both must use the same one.
    invokeRepeating([this] { RandomGenerate(); }, 0.3f, 0.1f, kGeneratorTag);
}

void EventManager::GenerateEventsStop() {
    isGenerateEvent = false;
    cancelInvoke(kGeneratorTag);
}

void EventManager::RandomGenerate() {
    if (listGenerateEvents.empty()) return;
    // The result is used directly as an index, which relies on range() leaving out its upper
    // bound: the nine default names need 0 to 8.
    const int index = bs::Random::range(0, static_cast<int>(listGenerateEvents.size()));
    GenerateEvent(listGenerateEvents[static_cast<std::size_t>(index)]);
}

// Sends fixed sample values through the normal static calls, so they reach the native bridge like
// real events. A name that matches no branch, such as "LogTimedEvent", does nothing.
void EventManager::GenerateEvent(const std::string& e) {
    if (e == "StartScene")
        StartScene(404, "TestScene");
    else if (e == "ButtonClick")
        ButtonClick("TestClick");
    else if (e == "LootAppend")
        LootAppend("TestLoot", 777);
    else if (e == "LootConsume")
        LootConsume("TestLoot", 666, "waste_of_money");
    else if (e == "StartLevel")
        StartLevel("TestLevel", "TestMode");
    else if (e == "LevelWin")
        LevelWin("TestLevel", "TestMode");
    else if (e == "LevelLose")
        LevelLose("TestLevel", "TestMode");
    else if (e == "GameOver")
        GameOver("TestMode");
    else if (e == "LogEvent")
        LogEvent("LogEventName", EventData{{"key1", "value1"}, {"key2", "value2"}});
}

}  // namespace Countora
