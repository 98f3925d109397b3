/*
 * Checks when InterstitialController asks the native bridge for an ad, using a bridge that counts
 * the requests while game time runs. A request must get through only after a minute of game time
 * since the scene was loaded or the delay was reset. Bridge, delay and time scale are global, so
 * the fixture restores them after each test.
 */
#include "screens/InterstitialController.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/GameTypes.h"
#include "platform/core/Time.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/SilentBridge.h"
#include "support/TestWorld.h"

namespace {

class CountingBridge : public QuorEvents::SilentBridge {
public:
    int shown = 0;
    void ShowInterstitial() override { ++shown; }
};

// The gate on the real engine clock: scene loads restart the count, a paused game stands still.
class InterstitialControllerTest : public ::testing::Test {
protected:
    // Static because it runs while the world member is still being initialised; this also
    // registers the game types before the world is built. Steps of 0.25 s keep long runs short:
    // 100 s take 400 frames.
    static bs::test::TestWorld::Options options() {
        bs::registerGameTypes();
        bs::test::TestWorld::Options o;
        o.frameStep = 0.25f;
        return o;
    }
    InterstitialControllerTest() : world(options()) {
        auto b = std::make_unique<CountingBridge>();
        // Ownership moves into install on the next line, so a plain pointer is kept for reading
        // the count.
        bridge = b.get();
        previous = QuorEvents::NativeBridge::install(std::move(b));
        InterstitialController::delay = 0;
    }
    ~InterstitialControllerTest() override {
        // Putting the previous bridge back drops the counting one, so its pointer must not be used
        // after this.
        QuorEvents::NativeBridge::install(std::move(previous));
        InterstitialController::delay = 0;
        bs::Time::setTimeScale(1.f);
    }
    // Runs the given seconds of game time (the time scale stays as it is).
    void run(float seconds) { world.runSeconds(seconds); }

    bs::test::TestWorld world;
    CountingBridge* bridge = nullptr;
    std::unique_ptr<QuorEvents::INativeBridge> previous;
};

TEST_F(InterstitialControllerTest, PausingThirtySecondsInAsksNothingAndSeventyFiveSecondsOfPlayAsksOnce) {
    ASSERT_TRUE(world.loadScene("Game"));
    run(30.f);
    InterstitialController::Show();
    EXPECT_EQ(bridge->shown, 0);
    // A long pause does not count.
    bs::Time::setTimeScale(0.f);
    run(100.f);
    EXPECT_FALSE(InterstitialController::isView());
    InterstitialController::Show();
    EXPECT_EQ(bridge->shown, 0);
    bs::Time::setTimeScale(1.f);
    // 30 + 45 = 75 s of play. Had the 100 s of pause counted, the gate would have opened before
    // this.
    run(45.f);
    InterstitialController::Show();
    EXPECT_EQ(bridge->shown, 1);
}

TEST_F(InterstitialControllerTest, EverySceneStartsItsOwnMinute) {
    ASSERT_TRUE(world.loadScene("Game"));
    run(50.f);
    InterstitialController::Show();
    EXPECT_EQ(bridge->shown, 0) << "a battle won after 50 s";
    run(15.f);
    EXPECT_TRUE(InterstitialController::isView());
    ASSERT_TRUE(world.loadScene("Menu"));
    world.step();
    EXPECT_FALSE(InterstitialController::isView());
    run(61.f);
    InterstitialController::Show();
    EXPECT_EQ(bridge->shown, 1) << "opening the settings 61 s after the menu was loaded";
}

TEST_F(InterstitialControllerTest, ResetDelayCountsTheMinuteFromNow) {
    ASSERT_TRUE(world.loadScene("Menu"));
    run(70.f);
    ASSERT_TRUE(InterstitialController::isView());
    InterstitialController::ResetDelay();
    // The delay takes the scene's time at the reset, about 70 s, within roughly one 0.25 s frame.
    // The gate then opens near 130 s: still shut at 129, open at 130.5.
    EXPECT_NEAR(InterstitialController::delay, 70.f, 0.3f);
    EXPECT_FALSE(InterstitialController::isView());
    run(59.f);
    EXPECT_FALSE(InterstitialController::isView());
    run(1.5f);
    EXPECT_TRUE(InterstitialController::isView());
}

}  // namespace
