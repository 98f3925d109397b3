/*
 * Starts the plugin services of the application and then lets the game go on. Init claims the
 * single instance, creates the configuration parser and waits for it; LoadPlugin copies the
 * project settings into the fields, creates the services and sets off StartApp. Settings flow one
 * way, from this component's fields into static "cc" fields of the services, pushed by
 * ThrowParameters before the services are made and again each frame. Other code can wait for the
 * end of the start through isInitPlugin.
 */
#include "services/CustomResourcesManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "analytics/EventManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Singleton.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "sdk/support/QuorLoggerConsole.h"
#include "sdk/support/QuorParseJsonConfig.h"
#include "services/CustomQualitySetup.h"
#include "services/CustomResourcesManagerAssetBundles.h"
#include "services/UserSettings.h"

namespace CustomCode {

using SdkCore = QuorEvents::QuorEvents;
using QuorLogging::QuorLoggerConsole;

bs::Ref<CustomResourcesManager> CustomResourcesManager::Instance;
bool CustomResourcesManager::isLoadScript = false;
bool CustomResourcesManager::isInit = false;
bool CustomResourcesManager::isLoading = false;
bs::Event<> CustomResourcesManager::EndInit;
QuorLogging::QuorLogger CustomResourcesManager::quorLogger =
    QuorLogging::QuorLogger::GetInstance("CustomResourceManager: ");

namespace {

// Its address stands as the owner of callbacks that come without an object, and the growing tag
// below keeps each subscription distinct.
const int kInitCallbackOwner = 0;
int nextInitCallbackTag = 0;

// The character goes through unsigned char because std::tolower is undefined for negative values,
// which bytes outside ASCII can be.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Adds one indented line to the list of plugins that MakeItems logs.
void appendPlugin(std::string& names, const char* displayName) {
    names += "    ";
    names += displayName;
    names += "\n";
}

// Finds the first field, in declaration order, whose lower-case name contains `wanted`, and switches it
// on when it is a switch.
class DebugSwitchFinder final : public bs::FieldVisitor {
public:
    // The text must already be in lower case, since only the field names are lowered before the
    // comparison.
    explicit DebugSwitchFinder(std::string wanted) : wanted_(std::move(wanted)) {}
    bool found() const { return found_; }

    void visit(std::string_view name, bool& v) override {
        if (match(name)) v = true;
    }
    // Fields that are not switches take part in the search too. If one of them is the first match,
    // the search ends there and nothing is switched on.
    void visit(std::string_view name, int&) override { match(name); }
    void visit(std::string_view name, float&) override { match(name); }
    void visit(std::string_view name, std::string&) override { match(name); }
    void visit(std::string_view name, bs::Vec2&) override { match(name); }
    void visit(std::string_view name, bs::Vec3&) override { match(name); }
    void visit(std::string_view name, bs::Quat&) override { match(name); }
    void visit(std::string_view name, bs::Color&) override { match(name); }
    void visitEnum(std::string_view name, int&, std::span<const bs::EnumName>) override { match(name); }
    void visitRef(std::string_view name, bs::RefBase&, const bs::RefTarget&) override { match(name); }
    void visitAsset(std::string_view name, bs::AssetSlot&) override { match(name); }
    void visitList(std::string_view name, bs::ListAccess&) override { match(name); }

private:
    bool match(std::string_view name) {
        // After the first match the remaining fields are passed over, so one plugin name switches
        // on at most one field.
        if (found_) return false;
        found_ = lower(std::string(name)).find(wanted_) != std::string::npos;
        return found_;
    }
    std::string wanted_;
    bool found_ = false;
};

}  // namespace

void CustomResourcesManager::ResetStatics() {
    Instance.reset();
    isLoadScript = false;
    isInit = false;
    isLoading = false;
    // Also drops the callbacks still waiting, so they do not fire in the next start.
    EndInit.reset();
}

// Calls back at once when the start is over, otherwise when StartApp raises EndInit. An empty
// callback is ignored.
void CustomResourcesManager::isInitPlugin(std::function<void()> callback) {
    if (!callback) return;
    if (isInit) {
        callback();
        return;
    }
    EndInit.subscribe(&kInitCallbackOwner, nextInitCallbackTag++, std::move(callback));
}

void CustomResourcesManager::OnApplicationInactive() { SdkCore::OnApplicationInactive(); }

bool CustomResourcesManager::receiveMessage(std::string_view method, const std::string&) {
    if (method != "OnApplicationInactive") return false;
    OnApplicationInactive();
    return true;
}

// Names and order matter beyond storage: SetPluginDebugMode searches this same list and takes the
// first name that fits, so a new field placed earlier can change which switch it finds.
void CustomResourcesManager::fields(bs::FieldVisitor& v) {
    v.field("customCodeSceneName", customCodeSceneName);
    v.field("pluginsNames", pluginsNames);
    v.field("shouldLoadNextScene", shouldLoadNextScene);
    v.field("debugMenu", debugMenu);
    v.field("assetBundlesNextSceneName", assetBundlesNextSceneName);
    v.field("countoraDebugMode", countoraDebugMode);
    v.field("quorEventsAutoInterstitial", quorEventsAutoInterstitial);
    v.field("quorEventsCrossAd", quorEventsCrossAd);
    v.field("quorEventsAdAtStart", quorEventsAdAtStart);
    v.field("quorEventsStartScreenOpacity", quorEventsStartScreenOpacity);
    v.field("quorEventsDebugMode", quorEventsDebugMode);
    v.field("quorEventsAutoPause", quorEventsAutoPause);
    v.field("quorEventsInterstitialDelay", quorEventsInterstitialDelay);
    v.field("enableLogConsole", enableLogConsole);
    v.field("consoleFontSize", consoleFontSize);
    v.field("useTimestamp", useTimestamp);
    v.field("consoleRepaint", consoleRepaint);
    v.field("consoleTextColor", consoleTextColor);
    v.field("consoleToggleKey", consoleToggleKey);
    v.field("consoleShakeAcceleration", consoleShakeAcceleration);
    v.field("cqsCustomMode", cqsCustomMode);
    v.field("classes", classes);
    v.field("enableAssetBundles", enableAssetBundles);
    v.field("enableCountora", enableCountora);
    v.field("enableQuorEvents", enableQuorEvents);
    v.field("enableQuorLogger", enableQuorLogger);
    v.field("enableCustomQualitySetup", enableCustomQualitySetup);
    v.field("quorEventsGO", quorEventsGO);
    v.field("debugMenuState", debugMenuState);
    v.field("gridX", gridX);
    v.field("gridY", gridY);
    v.field("dx", dx);
    v.field("dy", dy);
    v.field("btnIdx", btnIdx);
}

void CustomResourcesManager::awake() { Init(); }

void CustomResourcesManager::onDestroy() { bs::releaseInstance(Instance, *this); }

void CustomResourcesManager::Init() {
    // A copy that does not get the claim stops here, or it would create a second parser and wait
    // for the configuration again.
    if (!bs::claimPersistentInstance(Instance, *this)) return;
    // The logger is a static member, so the pointer stays valid when this component is destroyed.
    CustomResourcesManagerAssetBundles::quorLogger = &quorLogger;
    // The players are made muted and silent; the stored switch and volumes apply from the first frame.
    UserSettings::ReadPrefs();

    bs::GameObject& parser = bs::Engine::current().createGameObject(QuorConfigsParser::QuorParseJsonConfig::kObjectName);
    parser.addComponent<QuorConfigsParser::QuorParseJsonConfig>();
    appendPlugin(pluginsNames, "Quor Configs Parser");

    // These flags tell the services to use the values pushed from here. They are set before
    // LoadPlugin creates the services; CustomQualitySetup, for one, reads its flag in start.
    QuorLoggerConsole::customCodeEnable = true;
    SdkCore::customCodeEnable = true;
    Countora::EventManager::customCodeEnable = true;
    CustomQualitySetup::CustomQualitySetup::customCodeEnable = true;
    // A first push with the values from content; LoadPlugin pushes again after the configuration
    // has changed them.
    ThrowParameters();

    const bs::Ref<CustomResourcesManager> self(this);
    // The reference is checked because the configuration may be ready only after this object has
    // been destroyed.
    QuorConfigsParser::QuorParseJsonConfig::isParseEnd([self] {
        if (self) self->LoadPlugin();
    });
}

// Pushing each frame carries later changes of the fields to the services. It also means that a
// value written straight into a "cc" field is replaced on the next frame.
void CustomResourcesManager::update() { ThrowParameters(); }

void CustomResourcesManager::ThrowParameters() {
    // Compares first, so strings and lists are copied only after a change and not on each frame.
    auto push = [](auto& target, const auto& source) {
        if (target != source) target = source;
    };
    push(CustomResourcesManagerAssetBundles::nextSceneName, assetBundlesNextSceneName);
    push(Countora::EventManager::ccDebugMode, countoraDebugMode);
    push(SdkCore::ccDebugMode, quorEventsDebugMode);
    push(SdkCore::ccAutoInterstitial, quorEventsAutoInterstitial);
    push(SdkCore::ccAutoInterstitialScenes, quorEventsAutoInterstitialScenes);
    push(SdkCore::ccCrossAd, quorEventsCrossAd);
    push(SdkCore::ccAdAtStart, quorEventsAdAtStart);
    push(SdkCore::ccStartScreenOpacity, quorEventsStartScreenOpacity);
    push(SdkCore::ccAutoPause, quorEventsAutoPause);
    push(QuorLoggerConsole::ccEnableConsole, enableLogConsole);
    push(QuorLoggerConsole::ccFontSize, consoleFontSize);
    push(QuorLoggerConsole::ccToggleKey, consoleToggleKey);
    push(QuorLoggerConsole::ccShakeAcceleration, consoleShakeAcceleration);
    push(CustomQualitySetup::CustomQualitySetup::ccCustomMode, cqsCustomMode);
}

void CustomResourcesManager::SetPluginDebugMode(const std::string& plugin) {
    // The plugin "QuorEvents" becomes "quoreventsdebugmode", which matches the field
    // quorEventsDebugMode. A name that matches no field changes nothing.
    DebugSwitchFinder finder(lower(plugin) + "debugmode");
    fields(finder);
}

void CustomResourcesManager::LoadPlugin() {
    // Keeps out a second call while the first is still setting up.
    if (isLoading) return;
    isLoading = true;

    const auto project = QuorConfigsParser::QuorConfigFiles::GetQuorProjectInfo();
    // Without project information the fields keep their values from content and the services are
    // made all the same.
    if (project) {
        quorEventsAutoInterstitial = !project->disableAutoInterstitial;
        quorEventsCrossAd = project->crossAd;
        quorEventsAdAtStart = project->advertisingAtTheStart;
        quorEventsStartScreenOpacity = project->startScreenOpacity;
        // The configuration can switch the console on but not off: a false value leaves the
        // content's choice in place.
        if (project->enableQuorLoggerConsole) enableLogConsole = true;
        // An empty entry leaves debugMenu alone. Other text sets it: "True" in any letter case
        // turns it on, and anything else turns it off.
        if (!project->customCodeDebug.empty()) debugMenu = lower(project->customCodeDebug) == "true";
        // Runs before the push below, so a debug switch turned on here reaches its service before
        // that service is created.
        for (const std::string& plugin : project->debugModeForPlugins) SetPluginDebugMode(plugin);
        if (quorEventsAutoInterstitial && project->autoInterstitialScenes)
            quorEventsAutoInterstitialScenes =
                SdkCore::AutoInterstitialScene::UpdateList(quorEventsAutoInterstitialScenes, false);
    }

    // The services read their "cc" settings when they start, which may come before this frame's push.
    ThrowParameters();
    classes = ListServices();
    MakeItems();

    // The steps from here on run only the first time, so the scene change and EndInit are not set
    // off again by a later call.
    if (isLoadScript) return;
    isLoadScript = true;

    const auto build = QuorConfigsParser::QuorConfigFiles::GetQuorBuildParams();
    // Only a build of type "test" with the event console on delays StartApp, by 0.2 seconds.
    // Missing project information or build parameters count as a no.
    if (project && project->eventConsole && build && build->build_type == "test")
        invoke([this] { StartApp(); }, 0.2f);
    else
        StartApp();
    isLoading = false;
}

std::vector<std::string> CustomResourcesManager::ListServices() {
    std::vector<std::string> names;
    // MakeItem compares bare names, so the folder is cut from entries that carry it; the others
    // are taken as they are.
    const std::string prefix = std::string(CUSTOM_ITEM_PATH) + "/";
    for (const std::string& resource : bs::Resources::list(CUSTOM_ITEM_PATH))
        names.push_back(resource.starts_with(prefix) ? resource.substr(prefix.size()) : resource);
    auto console = std::find(names.begin(), names.end(), "QuorLoggerConsole");
    // Moves the console to the end and keeps the order of the rest: A, QuorLoggerConsole, B
    // becomes A, B, QuorLoggerConsole. It is therefore the last service made.
    if (console != names.end()) std::rotate(console, console + 1, names.end());
    return names;
}

void CustomResourcesManager::MakeItems() {
    if (enableAssetBundles) gameObject().addComponent<CustomResourcesManagerAssetBundles>();
    for (const std::string& name : classes) {
        // Caught for each service, so one that throws is logged and the ones after it are still
        // made.
        try {
            MakeItem(name);
        } catch (const std::exception& e) {
            quorLogger.LogException(e);
        }
    }
    // Drops the line break after the last name. The check is needed because pop_back on an empty
    // string is undefined.
    if (!pluginsNames.empty()) pluginsNames.pop_back();
    quorLogger.Log("Starts with plugins:\n" + pluginsNames);
}

// Creates the service for one listed name if its enable switch is on. A name that fits none of the
// branches is passed over without a message, so a new service needs a branch here as well as its
// resource.
void CustomResourcesManager::MakeItem(const std::string& name) {
    bs::Engine& engine = bs::Engine::current();
    // Each service is made and then copied; the services' own one-instance rules keep one of the pair.
    auto make = [&](const char* objectName, auto addComponents, const char* displayName) -> bs::GameObject& {
        bs::GameObject& made = engine.createGameObject(objectName);
        addComponents(made);
        engine.instantiate(made);
        appendPlugin(pluginsNames, displayName);
        return made;
    };
    if (name == "QuorEvents") {
        if (!enableQuorEvents) return;
        bs::GameObject& made =
            make(SdkCore::kObjectName, [](bs::GameObject& go) { go.addComponent<SdkCore>(); }, "Quor Events");
        // The object made here may not be the one of the pair that stays, so the instance the
        // service registered is preferred. The new object is used only while none is registered.
        quorEventsGO = SdkCore::Instance ? bs::Ref<bs::GameObject>(&SdkCore::Instance->gameObject())
                                         : bs::Ref<bs::GameObject>(&made);
    } else if (name == "CustomQualitySetup") {
        if (!enableCustomQualitySetup) return;
        make("CustomQualitySetup",
             [](bs::GameObject& go) { go.addComponent<CustomQualitySetup::CustomQualitySetup>(); },
             "Custom Quality Setup");
    } else if (name == "EventManager") {
        if (!enableCountora) return;
        make("Countora", [](bs::GameObject& go) { go.addComponent<Countora::EventManager>(); }, "Countora");
    } else if (name == "QuorLoggerConsole") {
        if (!enableQuorLogger) return;
        make("QuorLogger", [](bs::GameObject& go) { go.addComponent<QuorLoggerConsole>(); }, "Quor Logger");
    }
}

void CustomResourcesManager::StartApp() {
    // With asset bundles on and a next scene named, no scene is loaded here. That name has already
    // been pushed to CustomResourcesManagerAssetBundles.
    if (shouldLoadNextScene && (!enableAssetBundles || assetBundlesNextSceneName.empty())) {
        // Moves on to build index 1 only from the start scene named in customCodeSceneName; a run
        // begun in another scene stays where it is.
        if (bs::SceneManager::activeScene().name == customCodeSceneName) bs::SceneManager::loadScene(1);
    }
    // Raised whether or not a scene was loaded, so waiting callbacks do not depend on the scene
    // settings.
    EndInit.raise();
    // From here on isInitPlugin calls back directly instead of subscribing.
    isInit = true;
    QuorLoggerConsole::customCodeIsInit = true;
}

}  // namespace CustomCode
