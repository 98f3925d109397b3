/*
 * Exposes the plugin to the game as static methods of two Java classes and hooks its clock into
 * the engine. A Definer wraps a body so that a call first locks a weak pointer to the plugin, then
 * converts the Java arguments, runs the plugin call and returns a JavaValue. The event class
 * forwards to ads, policy, internet and sharing, while the generator class writes its calls to the
 * analytics queue as JSON. installDesktopPlugin() builds the plugin first, then the classes that
 * point at it, then the module that keeps it alive.
 */
#include "DesktopPluginInstall.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>

#include "DesktopPluginModule.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/java/InProcessJavaRuntime.h"

namespace bs {
namespace {

using Args = std::span<const JavaValue>;
using Body = std::function<JavaValue(DesktopPlugin&, Args)>;
using nlohmann::json;

constexpr const char* kEventClass = "com.kelvo.events.Event";
constexpr const char* kGeneratorClass = "com.kelvo.analytics.EventGenerator";

// The index is not checked: the signature passed to method() must declare an argument of the
// fitting type at i, since the span does no bounds check.
std::string text(Args args, std::size_t i) { return InProcessJavaRuntime::textOf(args[i]); }
std::int32_t integer(Args args, std::size_t i) { return args[i].integer; }

// A HashMap argument as JSON (null for a Java null), keys and values as texts.
json mapJson(Args args, std::size_t i) {
    // Null stays distinct from an empty map, which becomes {}.
    if (!args[i].object) return nullptr;
    json out = json::object();
    for (auto& [key, value] : InProcessJavaRuntime::mapEntries(*args[i].object)) out[key] = value;
    return out;
}

// Bytes that are not valid UTF-8 become the replacement character; the default handler would throw
// and lose the event. The indent of -1 keeps the JSON on one line.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

JavaValue none() { return {}; }

// Adds static methods to one Java class, with the plugin bound weakly. The classes therefore do
// not own the plugin, and a call after its end becomes a Java exception instead of a use of freed
// memory.
class Definer {
public:
    Definer(InProcessJavaClass& cls, std::weak_ptr<DesktopPlugin> plugin) : cls_(cls), plugin_(std::move(plugin)) {}

    Definer& method(const char* name, const char* signature, Body body) {
        // A local copy, because capturing plugin_ would capture this, and the Definer is gone by
        // the time the method is called.
        std::weak_ptr<DesktopPlugin> weak = plugin_;
        cls_.addStatic(name, signature, [weak, body = std::move(body)](Args args) {
            // The shared pointer holds the plugin for the whole call, even if the module drops it
            // meanwhile.
            std::shared_ptr<DesktopPlugin> p = weak.lock();
            if (!p) throw JavaException("java.lang.IllegalStateException", "the desktop plugin is not running");
            return body(*p, args);
        });
        return *this;
    }

private:
    InProcessJavaClass& cls_;
    std::weak_ptr<DesktopPlugin> plugin_;
};

// Maps the event class onto the plugin's parts. Listener calls go through the plugin itself, since
// addAdListener() must also tell ads, and policy for its own kind, about a new listener; the
// others go straight to the part concerned.
void defineEvent(InProcessJavaRuntime& rt, std::weak_ptr<DesktopPlugin> plugin) {
    Definer d(rt.defineClass(kEventClass), std::move(plugin));
    const char* S = "(Ljava/lang/String;)V";
    const char* SS = "(Ljava/lang/String;Ljava/lang/String;)V";
    // A void plugin call is followed by none() through the comma operator, which discards the
    // first value and returns the second, so the body still yields a JavaValue.
    d.method("newScene", "()V", [](DesktopPlugin& p, Args) { return p.ads().newScene(), none(); })
        .method("resumeScene", "()V", [](DesktopPlugin& p, Args) { return p.ads().resumeScene(), none(); })
        .method("pauseScene", "()V", [](DesktopPlugin& p, Args) { return p.ads().pauseScene(), none(); })
        .method("applicationInactive", "()V",
                [](DesktopPlugin& p, Args) { return p.ads().applicationInactive(), none(); })
        .method("addAdListener", "(Ljava/lang/String;Ljava/lang/String;)Z",
                [](DesktopPlugin& p, Args a) { return JavaValue::ofBoolean(p.addAdListener(text(a, 0), text(a, 1))); })
        .method("removeAdListener", "(Ljava/lang/String;Ljava/lang/String;)Z",
                [](DesktopPlugin& p, Args a) {
                    return JavaValue::ofBoolean(p.removeAdListener(text(a, 0), text(a, 1)));
                })
        .method("enableCross", SS,
                [](DesktopPlugin& p, Args a) { return p.ads().enableCross(text(a, 0), text(a, 1)), none(); })
        .method("isAdDisabled", "()Z", [](DesktopPlugin& p, Args) { return JavaValue::ofBoolean(p.ads().isAdDisabled()); })
        .method("disableAd", SS, [](DesktopPlugin& p, Args a) { return p.ads().disableAd(text(a, 0), text(a, 1)), none(); })
        .method("enableAd", SS, [](DesktopPlugin& p, Args a) { return p.ads().enableAd(text(a, 0), text(a, 1)), none(); })
        .method("setBannerVisible", "(Z)V",
                [](DesktopPlugin& p, Args a) { return p.ads().setBannerVisible(a[0].boolean), none(); })
        .method("setInterstitialListener", "(Ljava/lang/String;)Z",
                [](DesktopPlugin& p, Args a) { return JavaValue::ofBoolean(p.setInterstitialListener(text(a, 0))); })
        .method("removeInterstitialListener", "()V",
                [](DesktopPlugin& p, Args) { return p.removeInterstitialListener(), none(); })
        .method("isInterstitialReady", "()Z",
                [](DesktopPlugin& p, Args) { return JavaValue::ofBoolean(p.ads().isInterstitialReady()); })
        .method("showInterstitial", "()V", [](DesktopPlugin& p, Args) { return p.ads().showInterstitial(), none(); })
        .method("setInterstitialDelay", "(I)Z",
                [](DesktopPlugin& p, Args a) { return JavaValue::ofBoolean(p.ads().setInterstitialDelay(integer(a, 0))); })
        .method("getCurrentInterstitialDelay", "()I",
                [](DesktopPlugin& p, Args) { return JavaValue::ofInt(p.ads().currentInterstitialDelay()); })
        .method("timeAfterInterstitial", "()I",
                [](DesktopPlugin& p, Args) { return JavaValue::ofInt(p.ads().timeAfterInterstitial()); })
        .method("showRewardedVideo", "()V", [](DesktopPlugin& p, Args) { return p.ads().showRewardedVideo(), none(); })
        .method("isRewardedVideoReady", "()Z",
                [](DesktopPlugin& p, Args) { return JavaValue::ofBoolean(p.ads().isRewardedVideoReady()); })
        .method("isCommercialInterstitialReady", "()Z",
                [](DesktopPlugin& p, Args) { return JavaValue::ofBoolean(p.ads().isCommercialReady()); })
        .method("getBannerWidth", "()I", [](DesktopPlugin& p, Args) { return JavaValue::ofInt(p.ads().bannerWidth()); })
        .method("getBannerHeight", "()I", [](DesktopPlugin& p, Args) { return JavaValue::ofInt(p.ads().bannerHeight()); })
        .method("showPolicyContent", "()V", [](DesktopPlugin& p, Args) { return p.policy().showPolicyContent(), none(); })
        .method("showRegisterPolicyContent", "()V",
                [](DesktopPlugin& p, Args) { return p.policy().showRegisterPolicyContent(), none(); })
        .method("getPrivacyUrl", "()Ljava/lang/String;",
                [](DesktopPlugin& p, Args) { return JavaValue::ofString(p.policy().privacyUrl()); })
        .method("getEulaUrl", "()Ljava/lang/String;",
                [](DesktopPlugin& p, Args) { return JavaValue::ofString(p.policy().eulaUrl()); })
        .method("getTosUrl", "()Ljava/lang/String;",
                [](DesktopPlugin& p, Args) { return JavaValue::ofString(p.policy().tosUrl()); })
        .method("getRegisterText", "()Ljava/lang/String;",
                [](DesktopPlugin& p, Args) { return JavaValue::ofString(p.policy().registerText()); })
        .method("isPolicyReady", "()Z", [](DesktopPlugin& p, Args) { return JavaValue::ofBoolean(p.policy().isReady()); })
        .method("checkInternetAccess", S, [](DesktopPlugin& p, Args a) { return p.internet().checkOnce(text(a, 0)), none(); })
        .method("startInternetChecking", "(Ljava/lang/String;I)V",
                [](DesktopPlugin& p, Args a) { return p.internet().start(text(a, 0), integer(a, 1)), none(); })
        .method("stopInternetChecking", "()V", [](DesktopPlugin& p, Args) { return p.internet().stop(), none(); })
        .method("getSocialNetworks", "()Ljava/lang/String;",
                [](DesktopPlugin& p, Args) { return JavaValue::ofString(p.sharing().socialNetworksJson()); })
        .method("share", "(Ljava/lang/String;Ljava/util/HashMap;)V", [](DesktopPlugin& p, Args a) {
            // A Java null goes on as nullptr, so share() can tell it from an empty map.
            if (!a[1].object) return p.sharing().share(text(a, 0), nullptr), none();
            DesktopSharing::Parameters params = InProcessJavaRuntime::mapEntries(*a[1].object);
            // The pointer leads to a local and is good only until this call returns.
            return p.sharing().share(text(a, 0), &params), none();
        });
}

// Turns the generator's calls into analytics rows: the Java method's name and an object of its
// arguments, passed on with the plugin clock by recordEvent(). Only the timed events need more, as
// they also note or look up a start time.
void defineEventGenerator(InProcessJavaRuntime& rt, std::weak_ptr<DesktopPlugin> plugin) {
    Definer d(rt.defineClass(kGeneratorClass), std::move(plugin));
    const char* S = "(Ljava/lang/String;)V";
    const char* SS = "(Ljava/lang/String;Ljava/lang/String;)V";
    // Sets the HashMap overloads of generateLogEvent and generateLogTimedEvent apart from those
    // registered under S with the same name.
    const char* SM = "(Ljava/lang/String;Ljava/util/HashMap;)V";
    // Builds a body from a name and a function that turns the arguments into JSON. For
    // generateLootAppendEvent, the arguments "coin" and 5 are recorded as
    // {"name":"coin","volume":5}. The name is captured as a pointer, so it must be a string
    // literal or live as long as the body.
    auto record = [](const char* method, std::function<json(Args)> parameters) {
        return [method, parameters = std::move(parameters)](DesktopPlugin& p, Args a) {
            p.recordEvent(method, dump(parameters(a)));
            return none();
        };
    };
    auto nameAndMode = [](Args a) { return json{{"name", text(a, 0)}, {"mode", text(a, 1)}}; };
    d.method("generateStartSceneEvent", "(ILjava/lang/String;)V",
             record("generateStartSceneEvent",
                    [](Args a) { return json{{"sceneID", integer(a, 0)}, {"sceneName", text(a, 1)}}; }))
        .method("generateButtonClickEvent", S,
                record("generateButtonClickEvent", [](Args a) { return json{{"buttonName", text(a, 0)}}; }))
        .method("generateGameOverEvent", S,
                record("generateGameOverEvent", [](Args a) { return json{{"mode", text(a, 0)}}; }))
        .method("generateLootAppendEvent", "(Ljava/lang/String;I)V",
                record("generateLootAppendEvent",
                       [](Args a) { return json{{"name", text(a, 0)}, {"volume", integer(a, 1)}}; }))
        .method("generateLootConsumeEvent", "(Ljava/lang/String;Ljava/lang/String;I)V",
                record("generateLootConsumeEvent",
                       [](Args a) {
                           return json{{"name", text(a, 0)}, {"target", text(a, 1)}, {"volume", integer(a, 2)}};
                       }))
        .method("generateStartLevelEvent", SS, record("generateStartLevelEvent", nameAndMode))
        .method("generateWinLevelEvent", SS, record("generateWinLevelEvent", nameAndMode))
        .method("generateLevelLoseEvent", SS, record("generateLevelLoseEvent", nameAndMode))
        .method("generateLogEvent", S,
                record("generateLogEvent", [](Args a) { return json{{"logEventName", text(a, 0)}}; }))
        .method("generateLogEvent", SM,
                record("generateLogEvent",
                       [](Args a) { return json{{"logEventName", text(a, 0)}, {"data", mapJson(a, 1)}}; }))
        .method("generateLogTimedEvent", S,
                [](DesktopPlugin& p, Args a) {
                    // Starting a name that is already running overwrites its start, so the end is
                    // measured from the latest one.
                    p.startTimedEvent(text(a, 0));
                    p.recordEvent("generateLogTimedEvent", dump(json{{"timedEventName", text(a, 0)}}));
                    return none();
                })
        .method("generateLogTimedEvent", SM,
                [](DesktopPlugin& p, Args a) {
                    // Start times are kept by name alone, so the end call does not care which
                    // overload started the event.
                    p.startTimedEvent(text(a, 0));
                    p.recordEvent("generateLogTimedEvent",
                                  dump(json{{"timedEventName", text(a, 0)}, {"data", mapJson(a, 1)}}));
                    return none();
                })
        .method("generateEndTimedEvent", S,
                [](DesktopPlugin& p, Args a) {
                    json params{{"timedEventName", text(a, 0)}};
                    double duration = p.endTimedEvent(text(a, 0));
                    // Zero is a real duration, when start and end fall between the same two steps;
                    // -1 means no start was seen and leaves the field out.
                    if (duration >= 0) params["duration"] = duration;
                    p.recordEvent("generateEndTimedEvent", dump(params));
                    return none();
                })
        .method("generateSetCustomData", "(Ljava/util/HashMap;)V",
                record("generateSetCustomData", [](Args a) { return json{{"data", mapJson(a, 0)}}; }));
}

}  // namespace

// Only picks a path and does not test that the file exists; DesktopPluginScript::load() reports a
// missing one and falls back to defaults.
std::string desktopPluginScriptPath(const Engine& engine, const DesktopPluginOptions& options) {
    if (!options.scriptPath.empty()) return options.scriptPath;
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("BROADSIDE_PLUGIN_SCRIPT"); env && *env) return env;
    // A content folder in the engine's configuration goes before the application's own.
    std::string content = engine.config().contentDir.empty() ? Application::contentDir() : engine.config().contentDir;
    return (std::filesystem::path(content) / "plugin" / "desktop.json").string();
}

std::shared_ptr<DesktopPlugin> installDesktopPlugin(Engine& engine, InProcessJavaRuntime& runtime,
                                                    const DesktopPluginOptions& options) {
    // An unusable script yields defaults, so installation goes on without one.
    DesktopPluginScript script = DesktopPluginScript::load(desktopPluginScriptPath(engine, options));
    const std::string& dataDir = options.dataDir.empty() ? Application::dataDir() : options.dataDir;
    InProcessJavaRuntime* rt = &runtime;
    // The module and the caller share ownership, while the classes get weak pointers. The post
    // function holds a plain pointer and does not own the runtime.
    auto plugin = std::make_shared<DesktopPlugin>(
        std::move(script), dataDir, options.headless,
        [rt](const std::string& object, const std::string& handler, const std::string& argument) {
            rt->post(object, handler, argument);
        });
    defineEvent(runtime, plugin);
    defineEventGenerator(runtime, plugin);
    // An existing module is reused: adding another would leave the old one stepping the old
    // plugin. Setting the new plugin also drops the module's hold on the old one.
    if (auto* existing = engine.module<DesktopPluginModule>()) existing->setPlugin(plugin);
    else engine.addModule(std::make_unique<DesktopPluginModule>(plugin));
    return plugin;
}

}  // namespace bs
