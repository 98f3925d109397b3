/*
 * Puts a faulty plugin, or a faulty plugin script file, under the normal start-up and checks that
 * the game still gets through. In the first suite the boot hook either replaces the Java runtime
 * the game calls into or takes over the sink that carries the plugin's answers back, and records
 * those answers before changing them. The test then walks to the menu and the battle, checks that
 * time runs, and compares the events the game saw with the recorded answers. The second suite
 * damages the script file and expects one error and default values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PluginScriptFile.h"
#include "battle/StateGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/java/JavaRuntime.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/PauseController.h"
#include "support/StartupFlow.h"

// A native plugin that misbehaves, put behind the whole road from the start-up scene to a battle: the
// game must reach the menu and the battle with time running, whatever the plugin does.
namespace {

std::string active() { return bs::SceneManager::activeScene().name; }

// The first fault hits the calls going into the plugin; the other three leave the calls alone and
// change the answers coming back.
enum class Fault {
    Throws,   // every call into the plugin's classes raises a Java exception
    Silent,   // the plugin takes every call and never answers
    Twice,    // every answer arrives twice
    Garbage,  // every answer arrives cut short and with bytes that are no text, beside messages for no one
};

// Passes everything to the real runtime; every static call throws as a failing plugin would.
class ThrowingRuntime : public bs::JavaRuntime {
public:
    // The real runtime is borrowed, so it has to outlive this wrapper.
    explicit ThrowingRuntime(bs::JavaRuntime& inner) : inner_(inner) {}
    const char* kind() const override { return inner_.kind(); }
    bs::JavaClassRef findClass(const std::string& name) override { return inner_.findClass(name); }
    bs::JavaValue callStatic(bs::JavaClass& cls, const std::string& method, bs::JavaType,
                             std::span<const bs::JavaValue>) override {
        // The real runtime is never reached. The class and method in the text show which call
        // failed, and the start of the message is what the test looks for in the log.
        throw bs::JavaException("java.lang.IllegalStateException", "plugin broken in " + cls.name() + "." + method);
    }
    bs::JavaObjectRef newString(const std::string& text) override { return inner_.newString(text); }
    bs::JavaObjectRef newObject(const std::string& className) override { return inner_.newObject(className); }
    bs::JavaMethodRef findMethod(const bs::JavaObject& object, const std::string& name,
                                 const std::string& signature) override {
        return inner_.findMethod(object, name, signature);
    }
    bs::JavaValue callMethod(bs::JavaObject& object, const bs::JavaMethod& method,
                             std::span<const bs::JavaValue> args) override {
        return inner_.callMethod(object, method, args);
    }
    std::string stringOf(bs::JavaObject& object) override { return inner_.stringOf(object); }
    void setMessageSink(bs::JavaMessageSink sink) override { inner_.setMessageSink(std::move(sink)); }

private:
    bs::JavaRuntime& inner_;
};

struct FaultyBoot : bs::test::BootedGame {
    // Set only for the throwing fault; the other faults keep the plugin's own runtime.
    std::unique_ptr<ThrowingRuntime> throwing;
    std::vector<std::string> answers;  // what the plugin sent, before the fault touched it
    ~FaultyBoot() {
        // The current runtime is a plain pointer to the wrapper and must be cleared before the
        // wrapper is destroyed. It is cleared only if it still points there, so a runtime
        // installed since then is left in place.
        if (throwing && bs::JavaRuntime::current() == throwing.get()) bs::JavaRuntime::setCurrent(nullptr);
        // The sink writes into answers through a raw pointer to this object, so it is taken off
        // before the members go.
        if (plugin) plugin->runtime().setMessageSink({});
    }
};

void post(const std::string& object, const std::string& method, const std::string& argument) {
    // The plugin may answer when no engine exists; such a message is dropped.
    if (bs::Engine::exists()) bs::Engine::current().postMessage(object, method, argument);
}

bs::test::TestWorld::Options faultyOptions(Fault fault) {
    bs::test::TestWorld::Options o = bs::test::startupOptions();
    // The hook runs after this function has returned, so the fault is captured by value.
    o.boot = [fault](bs::Engine& engine) -> std::shared_ptr<void> {
        auto boot = std::make_shared<FaultyBoot>();
        boot->plugin = bs::PluginHost::install(engine, true);
        // A raw pointer is enough for the sinks, since the destructor of FaultyBoot removes them
        // before the object goes away.
        FaultyBoot* b = boot.get();
        auto note = [b](const std::string& object, const std::string& method, const std::string& argument) {
            // Joins the three parts as Object.method(argument). The test compares whole entries
            // with this form, so the two must change together.
            b->answers.push_back(object + "." + method + "(" + argument + ")");
        };
        switch (fault) {
            case Fault::Throws:
                boot->throwing = std::make_unique<ThrowingRuntime>(boot->plugin->runtime());
                bs::JavaRuntime::setCurrent(boot->throwing.get());
                break;
            case Fault::Silent:
                // The answer is recorded but not posted, so the game hears nothing while the test
                // can still see that the plugin replied.
                boot->plugin->runtime().setMessageSink(
                    [note](const std::string& o, const std::string& m, const std::string& a) { note(o, m, a); });
                break;
            case Fault::Twice:
                boot->plugin->runtime().setMessageSink(
                    [note](const std::string& o, const std::string& m, const std::string& a) {
                        note(o, m, a);
                        // Both copies are posted one after the other, so every event handler in
                        // the game should run twice.
                        post(o, m, a);
                        post(o, m, a);
                    });
                break;
            case Fault::Garbage:
                boot->plugin->runtime().setMessageSink(
                    [note](const std::string& o, const std::string& m, const std::string& a) {
                        note(o, m, a);
                        // An argument of 10 bytes becomes its first 5 plus these 4. The length is
                        // passed explicitly because the bytes contain a zero, at which a plain C
                        // string would end.
                        post(o, m, a.substr(0, a.size() / 2) + std::string("\xff\xfe\0\x01", 4));
                        // The argument is intact here but the method name is changed, so the
                        // object exists and the method does not.
                        post(o, m + "Twin", a);
                        // One such message goes out per answer, which lets the test compare the
                        // number of warnings with the number of answers.
                        post("NoSuchObject", m, a);
                    });
                break;
        }
        // The pointer is converted to the base type before it becomes a void pointer, because
        // readers cast it back to BootedGame. The shared pointer still destroys it as a
        // FaultyBoot.
        std::shared_ptr<bs::test::BootedGame> base = boot;
        return base;
    };
    return o;
}

// Undoes the conversion made in the boot hook, step by step: void to BootedGame, then to
// FaultyBoot. It is valid only for a world made with faultyOptions.
const FaultyBoot& bootOf(const bs::test::TestWorld& world) {
    return *static_cast<const FaultyBoot*>(static_cast<const bs::test::BootedGame*>(world.booted().get()));
}

struct FaultCase {
    const char* what;
    Fault fault;
    const char* logged;  // a fragment the fault leaves in the log; null: none needed
};

// GoogleTest finds this overload by argument type and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class PluginFaultsFlow : public ::testing::TestWithParam<FaultCase> {
protected:
    // Returns false if the scene has not become active within ten seconds, so a stuck game fails
    // the test instead of hanging it.
    static bool reach(bs::test::TestWorld& world, const std::string& name) {
        return world.runUntil([&] { return active() == name; }, 10.f);
    }
    static bool play(bs::test::TestWorld& world) {
        world.runFrames(3);
        return world.press("Canvas/PlayButton");
    }
    // As a fixture member it is created before the world in the test body and destroyed after it,
    // so it covers the whole life of the game.
    bs::test::LogCapture log;
};

TEST_P(PluginFaultsFlow, LeaveTheRoadToTheBattleOpenAndTimeRunning) {
    const FaultCase& c = GetParam();
    // Ads ready at once with no gap between two, so an interstitial comes with the menu's arrival; with
    // the SDK's automatic pause joined to it, a lost or doubled answer could leave the game frozen.
    bs::test::PluginScriptFile script(
        R"({"interstitial": {"readyDelay": 0.1, "reloadDelay": 0.1, "minimumGap": 0, "countdown": 1.0},
            "rewardedVideo": {"readyDelay": 0.1}, "banner": {"readyDelay": 0.1}, "policy": {"readyDelay": 0.1}})");
    bs::test::TestWorld world(faultyOptions(c.fault));
    QuorEvents::PauseController::Init();
    int impressions = 0, closes = 0;
    // The numbers tell this object's two subscriptions apart and are needed again to remove them.
    QuorEvents::Ad::Interstitial::Impression.subscribe(this, 1, [&] { ++impressions; });
    QuorEvents::Ad::Interstitial::Closed.subscribe(this, 2, [&] { ++closes; });

    ASSERT_TRUE(reach(world, "Menu")) << c.what;
    // Four seconds are well over the one-second countdown of an ad, so a pause that was never
    // lifted would show here.
    world.runSeconds(4.f);
    EXPECT_FALSE(QuorEvents::PauseController::needToPause) << c.what;
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f) << c.what;
    ASSERT_TRUE(play(world)) << c.what;
    ASSERT_TRUE(reach(world, "Game")) << c.what;
    world.runSeconds(4.f);
    // Reaching the scene is not enough; the battle must still be going on after four seconds.
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game) << c.what;
    EXPECT_FALSE(QuorEvents::PauseController::needToPause) << c.what;
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f) << c.what;

    // The fault really stood between the plugin and the game.
    int shown = 0;
    // Counts the impressions the plugin really sent, whatever the game made of them. The text must
    // match an entry in answers exactly.
    for (const std::string& a : bootOf(world).answers)
        if (a == R"(QuorEvents.onAdEvent({"bannerType":"interstitial","event":"imp"}))") ++shown;
    switch (c.fault) {
        case Fault::Throws:
            EXPECT_TRUE(bootOf(world).answers.empty());
            EXPECT_FALSE(QuorEvents::Ad::Interstitial::IsReady()) << "a failed call reads as the failure result";
            EXPECT_EQ(impressions, 0);
            break;
        case Fault::Silent:
            EXPECT_GE(shown, 1);
            // The plugin reported an impression, but the answer was held back, so no subscriber
            // may have run.
            EXPECT_EQ(impressions, 0);
            break;
        case Fault::Garbage: {
            EXPECT_GE(shown, 1);
            // The event text is cut in half and can no longer be parsed, so it must not count as
            // an impression.
            EXPECT_EQ(impressions, 0);
            // Each message for no one is one warning: those posted so far, and at most the ones the next
            // frame adds.
            const std::size_t before = bootOf(world).answers.size();
            // Messages posted during this frame may or may not be handled within it. If 20 answers
            // grew to 22, anything from 20 to 22 warnings is right.
            world.step();
            const std::size_t after = bootOf(world).answers.size();
            const auto count = [&](const std::string& fragment) {
                return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
                    return l.find(fragment) != std::string::npos;
                }));
            };
            const std::size_t nobody = count("no active object named NoSuchObject");
            EXPECT_GE(nobody, before);
            EXPECT_LE(nobody, after);
            break;
        }
        case Fault::Twice:
            EXPECT_GE(shown, 1);
            // Each recorded impression reaches the game twice, so 3 shown ads give 6 events.
            EXPECT_EQ(impressions, 2 * shown);
            // As many closes as impressions means that no ad is still open from the game's point
            // of view.
            EXPECT_EQ(closes, impressions);
            break;
    }
    if (c.logged) {
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
    // The events are static and outlive this test, while the handlers refer to its local counters,
    // so they are removed before the counters go.
    QuorEvents::Ad::Interstitial::Impression.unsubscribe(this, 1);
    QuorEvents::Ad::Interstitial::Closed.unsubscribe(this, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Plugin, PluginFaultsFlow,
    ::testing::Values(FaultCase{"a plugin that throws", Fault::Throws, "java.lang.IllegalStateException: plugin broken in"},
                      FaultCase{"a plugin that never answers", Fault::Silent, nullptr},
                      FaultCase{"a plugin that answers twice", Fault::Twice, nullptr},
                      FaultCase{"a plugin that answers garbage", Fault::Garbage, "Error Parse Event"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // Test names may not contain spaces, so the descriptive text of the case cannot serve as
        // the suffix.
        switch (info.param.fault) {
            case Fault::Throws: return std::string("Throws");
            case Fault::Silent: return std::string("NeverAnswers");
            case Fault::Twice: return std::string("AnswersTwice");
            case Fault::Garbage: return std::string("AnswersGarbage");
        }
        return std::string("Unknown");
    });

// The plugin's own script file: gone or damaged, it is named in one error and the plugin works on its
// defaults, so the game still goes through to the menu with ads that become ready.
struct ScriptCase {
    // Used as the suffix of the test's name, so it is a single word; the text in what is for
    // failure messages.
    const char* name;
    const char* what;
    const char* text;  // null: no file at all
    // The part of the log line that follows the file's path, including the leading space.
    const char* error;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

class PluginScriptFlow : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(PluginScriptFlow, IsANamedErrorAndTheDefaultsApply) {
    const ScriptCase& c = GetParam();
    // The script is set up before the world, because the plugin reads it while the world boots.
    std::unique_ptr<bs::test::PluginScriptFile> script =
        c.text ? std::make_unique<bs::test::PluginScriptFile>(std::string(c.text))
               : std::make_unique<bs::test::PluginScriptFile>();
    // The error is logged during start-up, so capturing has to begin before the world is made.
    bs::test::LogCapture log;
    bs::test::TestWorld world(bs::test::startupOptions());
    const std::string named = "Desktop plugin script " + script->path() + c.error;
    EXPECT_TRUE(log.contains(named)) << c.what << ": no line with " << named;
    // Exactly one error: the damaged file is named once and causes no further errors in the boot.
    ASSERT_EQ(log.errors().size(), 1u) << c.what;

    // A script object built without any file holds the defaults to compare with.
    const bs::DesktopPluginScript defaults;
    const bs::DesktopPluginScript& used = bs::test::pluginOf(world)->script();
    // The cut-short file gives a readyDelay before it breaks off; nothing of a file that failed to
    // parse may be kept.
    EXPECT_EQ(used.interstitial.readyDelay, defaults.interstitial.readyDelay) << c.what;
    EXPECT_EQ(used.interstitial.minimumGap, defaults.interstitial.minimumGap) << c.what;
    EXPECT_EQ(used.policy.privacyUrl, defaults.policy.privacyUrl) << c.what;

    ASSERT_TRUE(world.runUntil([] { return active() == "Menu"; }, 10.f)) << c.what;
    // The wait is taken from the defaults plus one second of slack, so it follows the default if
    // that changes.
    EXPECT_TRUE(world.runUntil([] { return QuorEvents::Ad::Interstitial::IsReady(); }, defaults.interstitial.readyDelay + 1.f))
        << c.what;
    // Still the one error from the boot, so the way to the menu and the ad's loading added none.
    EXPECT_EQ(log.errors().size(), 1u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Plugin, PluginScriptFlow,
    ::testing::Values(ScriptCase{"Missing", "missing", nullptr, " is missing; the defaults apply"},
                      ScriptCase{"CutShort", "cut short", R"({"interstitial": {"readyDelay": 0.1, "minimumGap": )",
                                 " is not valid JSON; the defaults apply"},
                      ScriptCase{"NotAnObject", "not an object", R"(["interstitial"])",
                                 " is not a JSON object; the defaults apply"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
