/*
 * Runs the SDK's central component: it waits for the parsed configuration, checks whether the
 * build is admitted, then connects the plugin and becomes the single Instance. After that each
 * frame compares scene, time scale and orientation with the last known values and raises an event
 * on a change. With automatic interstitials on, forwarders pass those events to NativeBridge.
 * Settings live in the component's fields, and the static cc values replace them while
 * customCodeEnable is set. Until LoadPlugin has set Instance, update() and onGui() do nothing.
 */
#include "sdk/bridge/QuorEvents.h"

#include <algorithm>
#include <ctime>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/PauseController.h"
#include "sdk/bridge/QuorMenu.h"
#include "sdk/support/QuorParseJsonConfig.h"

namespace QuorEvents {

namespace {

// Keys of the automatic interstitial forwarders in the five events.
const int kForwarderOwner = 0;
// One tag is enough for all five forwarders, because each event keeps its own subscribers.
constexpr int kForwarderTag = 1;

// tm_yday counts from 0, so 1 is added: 1 January gives 1, and 31 December of a leap year gives
// 366.
int systemDayOfYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday + 1;
}

// isInitPlugin callbacks are keyed by one owner and a tag of their own.
const int kInitCallbackOwner = 0;
// Only ever counts up, and ResetStatics leaves it alone, so two waiting callbacks do not share a
// key.
int nextInitCallbackTag = 0;

}  // namespace

// The cc values are the settings a game can make from code. ApplyCustomCode copies them into the
// component, and they have no effect while customCodeEnable is false.
QuorEvents::AutoInterstitialScene::ListRef QuorEvents::ccAutoInterstitialScenes;
bool QuorEvents::ccDebugMode = false;
bool QuorEvents::ccDebugMenu = false;
bool QuorEvents::ccHandleController = false;
bool QuorEvents::ccAutoInterstitial = false;
bool QuorEvents::ccCrossAd = false;
bool QuorEvents::ccAdAtStart = false;
float QuorEvents::ccStartScreenOpacity = 0.95f;
bool QuorEvents::ccAutoPause = false;
int QuorEvents::ccInterstitialDelay = 60;
bool QuorEvents::customCodeEnable = false;

QuorLogging::QuorLogger QuorEvents::quorLogger = QuorLogging::QuorLogger::GetInstance("QuorEvents: ");
bs::Ref<QuorEvents> QuorEvents::Instance;
bool QuorEvents::isInit = false;
std::string QuorEvents::currentObjectName;
// The payment kinds for which LoadPlugin lets the SDK start. The entry _ALL admits any build, even
// one without parameters.
std::vector<std::string> QuorEvents::PERMISSION_PAYMENT{"_ALL"};
std::unique_ptr<UI::Menu> QuorEvents::newMenu;

std::optional<std::vector<std::string>> QuorEvents::statuses;
int QuorEvents::indexStatus = 0;
bool QuorEvents::isProcessStatus = false;
bool QuorEvents::fastChange = false;
int QuorEvents::ALL_TIME = 30;
bool QuorEvents::shown = false;
bool QuorEvents::ListenerReady = false;
bool QuorEvents::adsLoaded = false;
bool QuorEvents::firstShow = false;
float QuorEvents::acum = 0;
float QuorEvents::deltaInterval = 0.5f;
bool QuorEvents::TokenCancel = false;
// Held as a replaceable function, so a caller can supply another day; ResetStatics puts the system
// clock back.
std::function<int()> QuorEvents::localDayOfYear = systemDayOfYear;

bs::Event<> QuorEvents::NewSceneEvent;
bs::Event<> QuorEvents::PauseEvent;
bs::Event<> QuorEvents::ResumeEvent;
bs::Event<> QuorEvents::ApplicationInactiveEvent;
bs::Event<> QuorEvents::OrientationChangeEvent;
bs::Event<> QuorEvents::InterstitialLoadedEvent;
bs::Event<> QuorEvents::InterstitialFailedEvent;
bs::Event<> QuorEvents::EndShowStatus;
bs::Event<std::string, float> QuorEvents::ChangeStatus;
bs::Event<> QuorEvents::EndInit;

QuorEvents::QuorEvents() = default;
QuorEvents::~QuorEvents() = default;

// Repeats the initial values written above, so a changed default has to be changed in both places.
// It drops the reference to the component but does not destroy it, and PauseController and Policy
// have resets of their own.
void QuorEvents::ResetStatics() {
    ccAutoInterstitialScenes.reset();
    ccDebugMode = ccDebugMenu = ccHandleController = ccAutoInterstitial = ccCrossAd = ccAdAtStart = false;
    ccStartScreenOpacity = 0.95f;
    ccAutoPause = false;
    ccInterstitialDelay = 60;
    customCodeEnable = false;
    Instance.reset();
    isInit = false;
    currentObjectName.clear();
    PERMISSION_PAYMENT = {"_ALL"};
    newMenu.reset();
    statuses.reset();
    indexStatus = 0;
    isProcessStatus = fastChange = shown = ListenerReady = adsLoaded = firstShow = TokenCancel = false;
    ALL_TIME = 30;
    acum = 0;
    deltaInterval = 0.5f;
    localDayOfYear = systemDayOfYear;
    // ChangeStatus carries arguments and is thus of another type, which is why it is reset
    // separately.
    for (bs::Event<>* e :
         {&NewSceneEvent, &PauseEvent, &ResumeEvent, &ApplicationInactiveEvent, &OrientationChangeEvent,
          &InterstitialLoadedEvent, &InterstitialFailedEvent, &EndShowStatus, &EndInit})
        e->reset();
    ChangeStatus.reset();
}

// Runs the callback exactly now if loading has finished, otherwise on EndInit. An empty function
// is ignored, so nothing uncallable is ever subscribed.
void QuorEvents::isInitPlugin(std::function<void()> callback) {
    if (!callback) return;
    if (isInit) {
        callback();
        return;
    }
    EndInit.subscribe(&kInitCallbackOwner, nextInitCallbackTag++, std::move(callback));
}

void QuorEvents::OnApplicationInactive() {
    ApplicationInactiveEvent.raise();
}
void QuorEvents::OnNewScene() {
    NewSceneEvent.raise();
}
void QuorEvents::OnPauseEvent() {
    PauseEvent.raise();
}
void QuorEvents::OnResumeEvent() {
    ResumeEvent.raise();
}

// Static entry for callers without a component; before loading or after destruction Instance is
// empty and the call does nothing.
void QuorEvents::onInterstitialFailedStatic() {
    if (Instance) Instance->onInterstitialFailed();
}

// Makes sure a configuration parser exists before asking to be told of its end. Loading itself
// happens in that callback.
void QuorEvents::awake() {
    if (!QuorConfigsParser::QuorParseJsonConfig::instance) {
        bs::GameObject& parser =
            bs::Engine::current().createGameObject(QuorConfigsParser::QuorParseJsonConfig::kObjectName);
        parser.addComponent<QuorConfigsParser::QuorParseJsonConfig>();
    }
    // The configuration may come long after this object is gone: the callback holds a weak reference.
    QuorConfigsParser::QuorParseJsonConfig::isParseEnd([self = bs::Ref<QuorEvents>(this)] {
        if (self) self->LoadPlugin();
    });
}

// The order is the point here: reject duplicates, check admission, claim Instance, settle the
// settings, connect the plugin, and only then announce completion.
void QuorEvents::LoadPlugin() {
    // Another component already loaded. This one removes its whole game object and must touch
    // nothing afterwards.
    if (Instance && Instance.get() != this) {
        bs::destroy(gameObject());
        return;
    }
    const std::optional<QuorConfigsParser::QuorBuildParams> params =
        QuorConfigsParser::QuorParseJsonConfig::GetQuorBuildParams();
    // Without build parameters the payment is empty, which in the default list only _ALL lets
    // through.
    const std::string payment = params ? params->payment : std::string();
    const bool admitted =
        std::any_of(PERMISSION_PAYMENT.begin(), PERMISSION_PAYMENT.end(),
                    [&payment](const std::string& p) { return p == payment || p == "_ALL"; });
    if (!admitted) {
        quorLogger.LogWarning("Payment \"" + payment + "\" is not admitted: the SDK stays off");
        bs::destroy(gameObject());
        return;
    }

    Instance = this;
    bs::Engine::current().dontDestroyOnLoad(gameObject());
    // The name is fixed before it is copied, because currentObjectName is what the plugin receives
    // as the game object name.
    gameObject().setName(kObjectName);
    currentObjectName = gameObject().name();

    // Comes before the checks below so that they see the custom values. False leaves the debug
    // mode to the SetDebugMode call further down.
    if (customCodeEnable) ApplyCustomCode(false);
    if (AutoInterstitial) {
        // ApplyCustomCode may have subscribed the forwarders already; SubscribeForwarders removes
        // them first, so each is still there once.
        SubscribeForwarders();
        autoInterstitialScenes = AutoInterstitialScene::UpdateList(autoInterstitialScenes, false);
    }
    if (AutoPause) {
        if (bs::SceneManager::exists() && !sceneLoadedSubscribed_) {
            // The flag records the subscription, so it is made once and onDestroy knows whether to
            // undo it.
            bs::SceneManager::sceneLoaded().subscribe(this, &QuorEvents::OnSceneLoaded);
            sceneLoadedSubscribed_ = true;
        }
        PauseController::Init();
    }
    InterstitialLoadedEvent.subscribe(this, &QuorEvents::interstitialLoadedEvent);
    InterstitialFailedEvent.subscribe(this, &QuorEvents::interstitialFailedEvent);
    // Set ahead of the listener calls, so a logging bridge reports those too.
    NativeBridge::SetDebugMode(DebugMode);
    if (Ad::enableCrossRequired) NativeBridge::EnableCross(currentObjectName);
    for (const char* kind :
         {"banner", "interstitial", "video", "rewardedVideo", "sharing", "internet", "policy"})
        NativeBridge::AddAdListener(currentObjectName, kind);
    // Set before the event is raised: a callback that itself calls isInitPlugin during EndInit is
    // then run at once instead of waiting for an event that is already under way.
    isInit = true;
    EndInit.raise();
}

// Copies the cc values over the component's own, so while custom code is enabled a direct change
// to one of these fields lasts only until the next update().
void QuorEvents::ApplyCustomCode(bool everyFrame) {
    DebugMode = ccDebugMode;
    DebugMenu = ccDebugMenu;
    HandleController = ccHandleController;
    CrossAd = ccCrossAd;
    AdAtStart = ccAdAtStart;
    StartScreenOpacity = ccStartScreenOpacity;
    InterstitialDelay = ccInterstitialDelay;
    if (everyFrame && ccDebugMode && !NativeBridge::GetDebugMode()) NativeBridge::SetDebugMode(true);
    // Acts only on a difference; otherwise the forwarders would be removed and added again each
    // frame.
    if (ccAutoInterstitial != AutoInterstitial) {
        AutoInterstitial = ccAutoInterstitial;
        ChangeAutoInterstitial();
    }
    if (ccAutoInterstitialScenes != autoInterstitialScenes) autoInterstitialScenes = ccAutoInterstitialScenes;
    if (ccAutoPause != AutoPause) AutoPause = ccAutoPause;
}

// Removing first makes repeated calls harmless: without it one pause could reach the plugin twice.
void QuorEvents::SubscribeForwarders() {
    UnsubscribeForwarders();
    NewSceneEvent.subscribe(&kForwarderOwner, kForwarderTag, [] { NativeBridge::NewSceneEvent(); });
    PauseEvent.subscribe(&kForwarderOwner, kForwarderTag, [] { NativeBridge::PauseSceneEvent(); });
    ResumeEvent.subscribe(&kForwarderOwner, kForwarderTag, [] { NativeBridge::ResumeSceneEvent(); });
    ApplicationInactiveEvent.subscribe(&kForwarderOwner, kForwarderTag,
                                       [] { NativeBridge::ApplicationInactiveEvent(); });
    OrientationChangeEvent.subscribe(&kForwarderOwner, kForwarderTag,
                                     [] { NativeBridge::OrientationChangeEvent(); });
}

// Removes only the SDK's own key, so the game's subscribers to the same events stay.
void QuorEvents::UnsubscribeForwarders() {
    for (bs::Event<>* e :
         {&NewSceneEvent, &PauseEvent, &ResumeEvent, &ApplicationInactiveEvent, &OrientationChangeEvent})
        e->unsubscribe(&kForwarderOwner, kForwarderTag);
}

void QuorEvents::ChangeAutoInterstitial() {
    UnsubscribeForwarders();
    if (AutoInterstitial) SubscribeForwarders();
}

void QuorEvents::update() {
    // Until plugin loading has admitted this component it must not reach the plugin, not even through
    // the forwarders an override could subscribe.
    if (Instance.get() != this) return;
    if (customCodeEnable) ApplyCustomCode(true);
    // A level clock no greater than the summed frame times is taken as the sign of a scene change.
    // With time at 40 and the clock at 0.1 after a load, 40 >= 0.1 holds and SetNewLevel runs,
    // which sets time back to 0.
    if (time >= bs::Time::timeSinceLevelLoad())
        SetNewLevel();
    else
        time += bs::Time::deltaTime();
    if (bs::Time::timeScale() != currentTimescale) ProcessTimescale();
    ProcessOrientation();
}

// Decides whether the scene just entered counts as a new one for automatic interstitials. The
// state is updated even when no event is raised.
void QuorEvents::SetNewLevel() {
    bs::Engine& engine = bs::Engine::current();
    const bs::SceneInfo& active = engine.activeScene();
    const std::string n = active.name;
    // The same scene loaded again is not new; time keeps its value too, so the check repeats until
    // the level clock has passed it.
    if (n == currentLevel) return;
    // The first scene seen has no predecessor, and leaving the custom code scene does not count
    // either, so both raise nothing.
    bool suppressed = currentLevel.empty() || currentLevel == CUSTOM_CODE_SCENE_NAME;
    for (const bs::GameObject* go : engine.rootObjects(active.handle))
        if (go->name() == NO_NEW_SCENE_EVENT) suppressed = true;
    // Without a list every scene qualifies. With one, the scene has to be listed and not marked
    // skip: for a list of A and B with B skipped, only A qualifies.
    bool qualifies = true;
    if (autoInterstitialScenes)
        qualifies = std::any_of(autoInterstitialScenes->begin(), autoInterstitialScenes->end(),
                                [&n](const AutoInterstitialScene& s) { return s.name == n && !s.skip; });
    // Both are stored before the event, so a subscriber sees the new level and a suppressed scene
    // is not examined again.
    time = 0;
    currentLevel = n;
    // The size has to exceed 1, and the forwarder is one subscriber itself, so at least one more
    // is needed.
    if (qualifies && !suppressed && NewSceneEvent.size() > 1 && AutoInterstitial &&
        !Ad::disablingAdsIsInProgress)
        NewSceneEvent.raise();
}

// Only a step to or from 0 is an event: 1 to 0 raises PauseEvent, 0 to 1 raises ResumeEvent, and 1
// to 0.5 is just remembered. update() calls it only when the scale differs, so a lasting pause is
// reported once.
void QuorEvents::ProcessTimescale() {
    const float scale = bs::Time::timeScale();
    if (scale != 0) {
        const float previous = currentTimescale;
        currentTimescale = scale;
        if (previous == 0) ResumeEvent.raise();
    } else {
        PauseEvent.raise();
        currentTimescale = 0;
    }
}

void QuorEvents::ProcessOrientation() {
    const bs::ScreenOrientation now = bs::Screen::orientation();
    if (CurrentOrientation == now) return;
    // Stored before raising, so the change is already recorded while subscribers run.
    CurrentOrientation = now;
    OrientationChangeEvent.raise();
}

void QuorEvents::OnSceneLoaded(bs::Scene, bs::LoadSceneMode) {
    if (PauseController::needToPause) StartPauseIfNecessary();
}

void QuorEvents::onLevelWasLoaded(int) {
    if (AutoPause && PauseController::needToPause) StartPauseIfNecessary();
}

// The routine needs a live, active object to run on. It ends by itself once ResumeApp clears
// needToPause.
void QuorEvents::StartPauseIfNecessary() {
    if (alive() && gameObject().activeInHierarchy()) startRoutine(PauseController::SetPauseIfNecessery());
}

void QuorEvents::onGui() {
    if (Instance.get() != this) return;
    // Custom code turns this menu off whatever DebugMenu says.
    if (DebugMenu && !customCodeEnable) DrawDebugMenu();
}

void QuorEvents::DrawDebugMenu() {
    if (!newMenu) newMenu = std::make_unique<UI::Menu>();
    newMenu->Show();
}

// Calls the menu's own Reset through the pointer; the menu object stays and is used again at the
// next drawing.
void QuorEvents::CloseDebugMenu() {
    DebugMenu = false;
    if (newMenu) newMenu->Reset();
}

// Also runs for components LoadPlugin turned away, which is why the scene subscription depends on
// its flag and Instance is cleared only by its holder.
void QuorEvents::onDestroy() {
    InterstitialLoadedEvent.unsubscribe(this, &QuorEvents::interstitialLoadedEvent);
    InterstitialFailedEvent.unsubscribe(this, &QuorEvents::interstitialFailedEvent);
    if (sceneLoadedSubscribed_ && bs::SceneManager::exists())
        bs::SceneManager::sceneLoaded().unsubscribe(this, &QuorEvents::OnSceneLoaded);
    sceneLoadedSubscribed_ = false;
    if (Instance.get() == this) Instance.reset();
}

// Pairs each setting and the tracking state with a text key. The keys are separate strings, so
// renaming a member does not rename its key.
void QuorEvents::fields(bs::FieldVisitor& v) {
    v.field("DebugMode", DebugMode);
    v.field("DebugMenu", DebugMenu);
    v.field("HandleController", HandleController);
    v.field("AutoInterstitial", AutoInterstitial);
    v.field("CrossAd", CrossAd);
    v.field("AdAtStart", AdAtStart);
    v.field("StartScreenOpacity", StartScreenOpacity);
    v.field("InterstitialDelay", InterstitialDelay);
    v.field("AutoPause", AutoPause);
    v.field("btnIdxOut", btnIdxOut);
    v.field("currentLevel", currentLevel);
    v.field("time", time);
    v.field("currentTimescale", currentTimescale);
}

}  // namespace QuorEvents
