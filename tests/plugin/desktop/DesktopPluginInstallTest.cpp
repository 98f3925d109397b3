/*
 * Exercises the desktop plugin from installation to removal, together with the two inputs it
 * depends on, its JSON script and the frame clock. Most tests build a harness from script text,
 * let frames pass with run or step the plugin directly with advance, and then ask Java methods by
 * name or read the plugin object. The script path test works on a plain world and options instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "DesktopPluginHarness.h"
#include "desktop/DesktopPluginModule.h"
#include "platform/core/Time.h"
#include "support/java/PluginMethodTable.h"

namespace bs::test {
namespace {

TEST(DesktopPluginInstall, EveryMethodTheBridgesCallIsThereWithItsSignature) {
    DesktopPluginHarness h("{}");
    for (const PluginMethod& m : pluginMethods()) {
        InProcessJavaClass& cls = h.runtime.defineClass(std::string(m.cls));
        // The lookup takes the signature as well as the name, so a method of the right name with
        // other parameter types still counts as absent.
        EXPECT_NE(cls.staticMethod(std::string(m.method), std::string(m.signature)), nullptr)
            << m.cls << "." << m.method << m.signature;
    }
}

TEST(DesktopPluginInstall, TheClockFollowsUnscaledFrameTime) {
    DesktopPluginHarness h(R"({"interstitial": {"readyDelay": 1.0}})");
    Time::setTimeScale(0);  // the game paused: the plugin's ads still load
    h.run(1.0f);
    // One second of frames at time scale 0 moves the clock by 1.0, which is exactly the
    // readyDelay, so the ad is ready at the boundary itself.
    EXPECT_DOUBLE_EQ(h.plugin->clock(), 1.0);
    EXPECT_TRUE(h.ask("isInterstitialReady"));
    // The time scale is static, so it goes back to 1 for whatever runs next.
    Time::setTimeScale(1);
}

TEST(DesktopPluginInstall, InstallingAgainReplacesThePlugin) {
    DesktopPluginHarness h(R"({"rewardedVideo": {"reward": 1}})");
    // A weak pointer watches the first plugin without keeping it alive; it expires only when the
    // second install has made every owner let go.
    std::weak_ptr<DesktopPlugin> first = h.plugin;
    h.install(R"({"rewardedVideo": {"reward": 2}})");
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(h.world->engine().module<DesktopPluginModule>()->plugin(), h.plugin);
    h.run(1.0f);
    // An update hook left from the first install that drove the new plugin as well would show 2.0
    // here.
    EXPECT_DOUBLE_EQ(h.plugin->clock(), 1.0);
    EXPECT_EQ(h.plugin->script().rewardedVideo.reward, 2);
}

TEST(DesktopPluginInstall, CallsAfterTheEngineIsGoneFailAsJavaWould) {
    DesktopPluginHarness h("{}");
    h.plugin.reset();
    h.world.reset();
    try {
        h.ask("isInterstitialReady");
        FAIL() << "no exception";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.IllegalStateException");
    }
}

TEST(DesktopPluginInstall, TheScriptPathComesFromTheOptionsTheEnvironmentOrTheContent) {
    TestWorld world;
    DesktopPluginOptions options;
    ::unsetenv("BROADSIDE_PLUGIN_SCRIPT");
    // Each step adds a stronger source while the weaker ones stay set: the content directory, then
    // the environment, then the options. The variable is cleared first because a value from the
    // surrounding shell would win here.
    EXPECT_EQ(desktopPluginScriptPath(world.engine(), options),
              world.engine().config().contentDir + "/plugin/desktop.json");
    ::setenv("BROADSIDE_PLUGIN_SCRIPT", "/tmp/tester.json", 1);
    EXPECT_EQ(desktopPluginScriptPath(world.engine(), options), "/tmp/tester.json");
    options.scriptPath = "/tmp/test.json";
    EXPECT_EQ(desktopPluginScriptPath(world.engine(), options), "/tmp/test.json");
    ::unsetenv("BROADSIDE_PLUGIN_SCRIPT");
}

TEST(DesktopPluginInstall, AGarbageScriptStillGivesAWorkingPlugin) {
    LogCapture log;
    DesktopPluginHarness h("\x89PNG\r\n\x1a\n garbage");
    EXPECT_TRUE(log.contains("is not valid JSON; the defaults apply"));
    h.listen("QuorEvents", "interstitial");
    // The delay is read from a default-constructed script, so the test follows the built-in value
    // whatever it is.
    h.run(static_cast<float>(DesktopPluginScript{}.interstitial.readyDelay));
    EXPECT_TRUE(h.ask("isInterstitialReady"));
}

TEST(DesktopPluginInstall, StepsAtTheEdgesOfTheirTypeDoNotUpsetTheClock) {
    DesktopPluginHarness h(R"({"interstitial": {"readyDelay": 1, "minimumGap": 0, "countdown": 1}})");
    h.listen("QuorEvents", "interstitial");
    // Steps that are not a number, negative or infinite are dropped whole, so the clock still
    // reads exactly 0 after all four.
    for (double bad : {std::nan(""), -1.0, -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()})
        h.plugin->advance(bad);
    EXPECT_EQ(h.plugin->clock(), 0.0);
    // The largest finite double is a valid step. It passes the readyDelay of 1, and the elapsed
    // seconds, far beyond an int, are held at INT_MAX.
    h.plugin->advance(std::numeric_limits<double>::max());
    EXPECT_TRUE(h.ask("isInterstitialReady"));
    EXPECT_EQ(h.askInt("timeAfterInterstitial"), INT_MAX);
    h.event("showInterstitial", JavaType::Void);
    // Adding this step to a clock already that large would overflow to infinity, yet the countdown
    // of 1 must still run out and close the overlay.
    h.plugin->advance(std::numeric_limits<double>::max());
    EXPECT_FALSE(h.plugin->ads().overlay());
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.takeArgs("onAdEvent").back(), R"({"bannerType":"interstitial","event":"closed"})");
}

}  // namespace
}  // namespace bs::test
