/*
 * Checks the no-connection notice in a running game: an event from the menu or from the battle
 * screens raises it, and it goes away on a timer or on a tap. The fixture reads the notice's state
 * through its object path, and the tests move the world on by timed runs or single frames. The
 * panel behind it is one instance that outlives scene loads.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "screens/GameUIController.h"
#include "screens/MenuUIController.h"
#include "platform/scene/AssetDatabase.h"
#include "screens/NoInternetPanel.h"

namespace {

class NoInternet : public screens_test::ScreensTest {
protected:
    bool up() const { return shown("NoInternetPanel/Notice"); }
};

TEST_F(NoInternet, TheNoticeStaysThreeSecondsOfRealTimeAndASecondEventStartsThemAgain) {
    start();
    ASSERT_TRUE(NoInternetPanel::Instance);
    EXPECT_FALSE(up());
    bs::Time::setTimeScale(0.f);
    MenuUIController::OnNoInternet.raise();
    EXPECT_TRUE(up());
    // 2 + 2.9 seconds is 4.9 since the first event, well past three, so the notice is still up at
    // the next check only if the second event restarted the count.
    world->runSeconds(2.f);
    GameUIController::OnNoInternet.raise();
    world->runSeconds(2.9f);
    EXPECT_TRUE(up()) << "three seconds after the second";
    world->runSeconds(0.15f);
    EXPECT_FALSE(up());
}

TEST_F(NoInternet, TappingTheNoticeHidesItAtOnce) {
    start();
    MenuUIController::OnNoInternet.raise();
    world->runFrames(1);
    ASSERT_TRUE(world->press("NoInternetPanel/Notice/Box"));
    EXPECT_FALSE(up());
    world->runSeconds(3.5f);
    EXPECT_FALSE(up());
}

TEST_F(NoInternet, OnePanelLivesThroughSceneLoadsAndCopiesGoAway) {
    start();
    bs::Ref<NoInternetPanel> first = NoInternetPanel::Instance;
    ASSERT_TRUE(first);
    playBattle();
    EXPECT_EQ(NoInternetPanel::Instance.get(), first.get());
    bs::GameObject& copy = world->engine().instantiate(*bs::AssetDatabase::instance().templateRoot("NoInternetPanel"));
    const bs::Ref<bs::GameObject> copyRef(&copy);
    // The copy is already gone here, with no frame run in between.
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(world->engine().findObjectsOfType<NoInternetPanel>().size(), 1u);
    // The battle's screens reach it too, and it covers them.
    GameUIController::OnNoInternet.raise();
    world->runFrames(1);
    EXPECT_TRUE(up());
    EXPECT_FALSE(world->press("Canvas/PauseButton"));
}

}  // namespace
