/*
 * Drives a battle's win, lose and pause panels in a simulated world and checks score banking,
 * rewarded videos, interstitials and the back key. A test starts the world, enters a battle, ends
 * it through the progress controller or presses buttons by scene path, then steps time and reads
 * what is shown, stored or playing. Prefs carry the score from the battle to the menu, while
 * StateGame and the global time scale tell whether the battle runs. Many time steps are picked to
 * land just before and just after a deadline, so their lengths and order matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensWorld.h"
#include "battle/ProgressController.h"
#include "platform/core/Engine.h"
#include "screens/BlackBack.h"
#include "screens/WinPanel.h"
#include "platform/ui/BackButton.h"
#include "screens/MenuUIController.h"
#include "sdk/bridge/PauseController.h"

namespace {

using bs::DesktopAdKind;
using Stats = StateGame::Stats;

constexpr const char* kWin = "Canvas/WinPanel";

class GameScreens : public screens_test::ScreensTest {
protected:
    // A battle of level index 2 whose score is 40 when it is won.
    void winWithForty(const std::string& script = screens_test::kQuickAds) {
        // The stored total of 500 is the base for the sums below: taking the score gives 500 + 40
        // = 540, a paid video gives 500 + 3 * 40 = 620.
        start(script, [] {
            PrefsHelper::SetInt("PassedLevel", 2);
            PrefsHelper::SetInt("GlobalScore", 500);
        });
        playBattle();
        // Written once the battle is running and right before OnWin, so 40 is the stored score at
        // the moment of the win.
        PrefsHelper::SetInt("CurrentScore", 40);
        progress().OnWin();
    }
    // Searches the engine again on each call, so it keeps working after a scene reload. The result
    // is dereferenced unchecked: a battle has to be loaded.
    ProgressController& progress() { return *world->engine().findObjectOfType<ProgressController>(); }
    // Null when the path finds no object or the object has no Button.
    bs::Button* button(const std::string& path) {
        bs::GameObject* go = find(path);
        return go ? go->getComponent<bs::Button>() : nullptr;
    }
    // The default of -1 tells a total that was never stored from a stored 0.
    int global() const { return PrefsHelper::GetInt("GlobalScore", -1); }
    // Runs until the plugin's ad of the kind has closed; false if it never showed or never closed.
    bool watchAdToTheEnd(DesktopAdKind kind) {
        // Waiting for the ad to appear has to come first: "not showing" is already true before it
        // opens, so the second wait alone would succeed at once.
        if (!world->runUntil([&] { return adShowing(kind); }, 1.f)) return false;
        return world->runUntil([&] { return !adShowing(kind); }, 30.f);
    }
};

TEST_F(GameScreens, TheWinPanelComesHalfASecondOfRealTimeAfterTheWinWithTheScoreItsTripleAndTheLevel) {
    winWithForty();
    // Real time: it comes also with the game stopped.
    bs::Time::setTimeScale(0.f);
    // 0.45 s falls short of the half second and 0.45 + 0.1 = 0.55 s is past it, which pins the
    // panel's arrival between the two checks.
    world->runSeconds(0.45f);
    EXPECT_FALSE(shown(kWin));
    EXPECT_GT(BlackBack::Instance->alpha(), 0.f) << "the backdrop comes at once";
    world->runSeconds(0.1f);
    ASSERT_TRUE(shown(kWin));
    EXPECT_EQ(text(std::string(kWin) + "/TakeButton/Amount"), "40");
    EXPECT_EQ(text(std::string(kWin) + "/GetButton/Amount"), "120");
    // The level index 2 is shown counted from one.
    EXPECT_EQ(text(std::string(kWin) + "/Level"), "3");
    EXPECT_TRUE(shown(std::string(kWin) + "/GetButton")) << "a rewarded video is ready";
}

TEST_F(GameScreens, TakeBanksTheScoreAndGoesToTheMenu) {
    winWithForty();
    world->runSeconds(0.6f);
    ASSERT_TRUE(world->press(std::string(kWin) + "/TakeButton"));
    EXPECT_EQ(global(), 540);
    // The first press has to disable the button, so that the second is refused; banking twice
    // would give 580.
    EXPECT_FALSE(button(std::string(kWin) + "/TakeButton")->interactable);
    EXPECT_FALSE(world->press(std::string(kWin) + "/TakeButton")) << "banked once";
    ASSERT_TRUE(reach("Menu"));
    EXPECT_EQ(text("Canvas/GlobalScore"), "540");
}

TEST_F(GameScreens, AVideoThatPaysBanksThreeTimesTheScoreAndGoesToTheMenuASecondAfterItCloses) {
    winWithForty();
    world->runSeconds(0.6f);
    ASSERT_TRUE(world->press(std::string(kWin) + "/GetButton"));
    // Pressing the button pays nothing yet; the total moves after the video has closed.
    EXPECT_EQ(global(), 500);
    ASSERT_TRUE(watchAdToTheEnd(DesktopAdKind::RewardedVideo));
    world->runFrames(2);  // the plugin's answers arrive through the message queue
    EXPECT_EQ(global(), 620);
    EXPECT_EQ(text("Canvas/ScoreLabel"), "120") << "the battle's score label shows the reward";
    EXPECT_FALSE(button(std::string(kWin) + "/TakeButton")->interactable);
    EXPECT_FALSE(button(std::string(kWin) + "/GetButton")->interactable);
    // Leaving is due one second after the close. Two frames plus 0.85 s is still short of it, and
    // the 0.3 s allowed next reaches about 1.15 s.
    world->runSeconds(0.85f);
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Game");
    ASSERT_TRUE(reach("loading", 0.3f));
    ASSERT_TRUE(reach("Menu"));
    // Read again in the menu, because the way there must not bank the plain score on top, which
    // would give 660.
    EXPECT_EQ(global(), 620);
}

TEST_F(GameScreens, AVideoClosedEarlyChangesNothingAndBothButtonsStillWork) {
    winWithForty();
    world->runSeconds(0.6f);
    ASSERT_TRUE(world->press(std::string(kWin) + "/GetButton"));
    ASSERT_TRUE(world->runUntil([&] { return adShowing(DesktopAdKind::RewardedVideo); }, 1.f));
    world->runSeconds(1.f);
    // Closes the video through its overlay one second in, before it has played to its end.
    ASSERT_TRUE(plugin().ads().overlay()->close());
    // Longer than the one second after which a paid video leaves the battle, so still being in the
    // Game scene shows that no scene change was under way.
    world->runSeconds(1.5f);
    EXPECT_EQ(global(), 500);
    EXPECT_EQ(bs::SceneManager::activeScene().name, "Game");
    EXPECT_TRUE(button(std::string(kWin) + "/TakeButton")->interactable);
    // The video again, watched to the end this time, pays.
    ASSERT_TRUE(world->runUntil([&] { return plugin().ads().isRewardedVideoReady(); }, 2.f));
    ASSERT_TRUE(world->press(std::string(kWin) + "/GetButton"));
    ASSERT_TRUE(watchAdToTheEnd(DesktopAdKind::RewardedVideo));
    world->runFrames(2);
    EXPECT_EQ(global(), 620);
}

TEST_F(GameScreens, ARepeatedCloseOfAPaidVideoPaysOnce) {
    winWithForty();
    world->runSeconds(0.6f);
    ASSERT_TRUE(world->press(std::string(kWin) + "/GetButton"));
    ASSERT_TRUE(watchAdToTheEnd(DesktopAdKind::RewardedVideo));
    world->runFrames(2);
    ASSERT_EQ(global(), 620);
    // Repeats the closed message by hand after the real one has been handled. Paying for it again
    // would give 620 + 120 = 740.
    world->engine().postMessage("QuorEvents", "onAdEvent", R"({"bannerType": "rewardedVideo", "event": "closed"})");
    world->runFrames(2);
    EXPECT_EQ(global(), 620);
}

TEST_F(GameScreens, TheGetButtonAppearsWithinATenthOfASecondOfAVideoBecomingReady) {
    // The video is ready 30 s after start: the battle is won some seconds before.
    winWithForty(R"({"rewardedVideo": {"readyDelay": 30.0}, "interstitial": {"showOnNewScene": false},
                     "policy": {"headlessAnswerDelay": 0.1}})");
    // Guards the premise: with the clock below 27 s, the 0.6 s run ends before 27.6 s, well ahead
    // of the video at 30 s, so the panel must first appear without its button.
    ASSERT_LT(plugin().clock(), 27.0);
    world->runSeconds(0.6f);
    ASSERT_TRUE(shown(kWin));
    EXPECT_FALSE(shown(std::string(kWin) + "/GetButton"));
    // Negative means the video has not been seen ready yet. The predicate runs repeatedly and
    // keeps just the first reading, taken before it looks at the button, so a button that appears
    // in the same frame counts as no delay.
    double readyAt = -1;
    ASSERT_TRUE(world->runUntil(
        [&] {
            if (readyAt < 0 && plugin().ads().isRewardedVideoReady()) readyAt = plugin().clock();
            return shown(std::string(kWin) + "/GetButton");
        },
        40.f));
    ASSERT_GE(readyAt, 0.0);
    // Time moves in whole frames, so the button may be noticed up to one step after the tenth of a
    // second.
    EXPECT_LE(plugin().clock() - readyAt, 0.1 + world->frameStep());
}

TEST_F(GameScreens, PausingShowsThePanelOverTheFadingBackdropAndTheBattleRunsAgainOnlyWhenTheFadeOutEnds) {
    start();
    playBattle();
    ASSERT_TRUE(world->press("Canvas/PauseButton"));
    EXPECT_EQ(StateGame::CurrentState, Stats::Pause);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.f);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(adShowing(DesktopAdKind::Interstitial)) << "within the battle's first minute";
    // 0.7 / 4 s to come in.
    world->runSeconds(0.15f);
    // 0.7 / 4 is 0.175 s: 0.15 s is before the end of the fade and 0.15 + 0.05 = 0.2 s is after
    // it.
    EXPECT_LT(BlackBack::Instance->alpha(), 0.7f);
    world->runSeconds(0.05f);
    EXPECT_FLOAT_EQ(BlackBack::Instance->alpha(), 0.7f);

    ASSERT_TRUE(world->press("Canvas/PausePanel/ResumeButton"));
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    // The panel goes at once, but state and time scale must wait for the backdrop. It is looked at
    // after 0.1 s, still visible, and after 0.2 s, gone. The time scale is 0 throughout, so the
    // fade cannot depend on game time.
    world->runSeconds(0.1f);
    EXPECT_GT(BlackBack::Instance->alpha(), 0.f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Pause) << "still fading out";
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.f);
    world->runSeconds(0.1f);
    EXPECT_FLOAT_EQ(BlackBack::Instance->alpha(), 0.f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Game);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
}

TEST_F(GameScreens, APauseAfterTheFirstMinuteShowsAnInterstitialAtOnceAndTheBattleStaysPausedAfterIt) {
    start();
    // The SDK's automatic pause during interstitials, as plugin loading joins it when AutoPause is on:
    // its resume restores the time scale from before the ad's pause, which here was a paused battle.
    QuorEvents::PauseController::Init();
    playBattle();
    // Bots stay away: the minute is counted in game time, which runs.
    world->runSeconds(61.f);
    // Had the battle ended within the 61 s, the pause below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(StateGame::CurrentState, Stats::Game) << "the battle is still going on";
    ASSERT_TRUE(world->press("Canvas/PauseButton"));
    world->runFrames(2);
    ASSERT_TRUE(adShowing(DesktopAdKind::Interstitial));
    ASSERT_TRUE(watchAdToTheEnd(DesktopAdKind::Interstitial));
    world->runFrames(3);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.f) << "the ad's end must not restart the battle behind the panel";
    ASSERT_TRUE(world->press("Canvas/PausePanel/ResumeButton"));
    // Outlasts the backdrop's fade-out, at whose end time runs again.
    world->runSeconds(0.3f);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
}

// Lose and win ask for their interstitial half a second after the state changes, and only once the
// battle has run a minute.
struct EndCase {
    const char* what;
    Stats state;
    // Seconds played before the battle is ended; 50 and 61 lie on either side of the first minute.
    float playedSeconds;
    // Whether an interstitial is expected to be showing about 0.6 s after the end.
    bool interstitial;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words instead of the
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

// WithParamInterface adds GetParam to the existing fixture, so the parameterised test keeps the
// helpers of GameScreens.
class EndOfBattle : public GameScreens, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfBattle, ShowsItsPanelAndAsksForTheInterstitialHalfASecondLater) {
    const EndCase& c = GetParam();
    start();
    playBattle();
    world->runSeconds(c.playedSeconds);
    // Stops a case whose battle ended by itself during the played seconds, before the end is
    // forced below.
    ASSERT_EQ(StateGame::CurrentState, Stats::Game);
    if (c.state == Stats::Win) progress().OnWin();
    else progress().OnLose();
    world->runFrames(1);
    // Comparing with the case's state checks both ways: after a loss the panel must be there,
    // after a win it must not.
    EXPECT_EQ(shown("Canvas/LosePanel"), c.state == Stats::Lose) << "the lose panel comes at once";
    // One frame plus 0.4 s is before the half second; the 0.2 s that follow take it past, when
    // both the ad and the win panel are due.
    world->runSeconds(0.4f);
    EXPECT_FALSE(adShowing(DesktopAdKind::Interstitial));
    world->runSeconds(0.2f);
    EXPECT_EQ(adShowing(DesktopAdKind::Interstitial), c.interstitial);
    EXPECT_EQ(shown(kWin), c.state == Stats::Win);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfBattle,
                         ::testing::Values(EndCase{"won after 50 s", Stats::Win, 50.f, false},
                                           EndCase{"won after 61 s", Stats::Win, 61.f, true},
                                           EndCase{"lost after 61 s", Stats::Lose, 61.f, true},
                                           EndCase{"lost at once", Stats::Lose, 0.f, false}),
                         [](const auto& info) {
                             // Test names may not hold the spaces found in the case's words, so a
                             // name such as WonAfterAMinute is built from result and ad. Names
                             // must be unique: a new case that repeats a pair of result and ad
                             // would clash.
                             return std::string(info.param.state == Stats::Win ? "Won" : "Lost") +
                                    (info.param.interstitial ? "AfterAMinute" : "Early");
                         });

TEST_F(GameScreens, TheLosePanelRestartsTheBattleOrGoesToTheMenu) {
    start();
    playBattle();
    progress().OnLose();
    world->runFrames(2);
    ASSERT_TRUE(world->press("Canvas/LosePanel/RestartButton"));
    ASSERT_TRUE(reach("loading"));
    ASSERT_TRUE(reach("Game"));
    world->runFrames(3);
    EXPECT_EQ(StateGame::CurrentState, Stats::Game);
    EXPECT_FALSE(shown("Canvas/LosePanel"));
    // Loses a second time in the reloaded scene, which also shows that the restarted battle can
    // end normally.
    progress().OnLose();
    world->runFrames(2);
    ASSERT_TRUE(world->press("Canvas/LosePanel/MenuButton"));
    ASSERT_TRUE(reach("Menu"));
}

TEST_F(GameScreens, AFinishedBattleCannotBePausedBackIntoPlay) {
    winWithForty();
    world->runSeconds(0.6f);
    // Calls the click handlers directly, because a press through the world can be refused when a
    // backdrop covers the button. The click has to reach the handler for the checks below to mean
    // anything.
    find("Canvas/PauseButton")->getComponent<bs::Button>()->onClickCalls.invoke("", *button("Canvas/PauseButton"));
    world->runSeconds(0.5f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Win);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
}

TEST_F(GameScreens, ThePausePanelsPrivacyLinkWithoutAnAddressShowsTheNoInternetNotice) {
    start(R"({"policy": {"privacyUrl": "", "headlessAnswerDelay": 0.1}, "interstitial": {"showOnNewScene": false}})");
    playBattle();
    ASSERT_TRUE(world->press("Canvas/PauseButton"));
    world->runFrames(2);
    ASSERT_TRUE(world->press("Canvas/PausePanel/PrivacyButton"));
    // The log entry shows that the press reached its handler, apart from what the handler then
    // displays.
    EXPECT_TRUE(log.contains("OnPrivacy"));
    EXPECT_TRUE(shown("NoInternetPanel/Notice"));
}

// What the Escape key and a gamepad's back button do in the window: the topmost back button, else the
// battle's pause button.
TEST_F(GameScreens, TheBackKeyClosesWhatIsOnTopAndPausesARunningBattle) {
    start();
    EXPECT_FALSE(bs::BackButton::pressTopmost()) << "nothing to close in the bare menu";
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runFrames(2);
    // Raising the event by hand puts the notice over the open settings panel, giving two things to
    // close in a known order.
    MenuUIController::OnNoInternet.raise();
    world->runFrames(1);
    ASSERT_TRUE(bs::BackButton::pressTopmost());
    EXPECT_FALSE(shown("NoInternetPanel/Notice")) << "the notice on top goes first";
    EXPECT_TRUE(shown("Canvas/SettingsPanel"));
    ASSERT_TRUE(bs::BackButton::pressTopmost());
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
    // Gives the settings' backdrop time to fade out; while it is up it swallows touches meant for
    // the menu.
    world->runSeconds(0.5f);

    playBattle();
    // A running battle offers no back button, so the key falls through to the pause button, found
    // by its ButtonPause name.
    EXPECT_FALSE(bs::BackButton::pressTopmost());
    ASSERT_TRUE(bs::BackButton::pressObjectWith("ButtonPause"));
    EXPECT_EQ(StateGame::CurrentState, Stats::Pause);
    // Longer than the 0.175 s fade-in, so the back key is pressed with the pause panel fully up.
    // The same wait after closing it covers the fade-out, which ends in the Game state.
    world->runSeconds(0.3f);
    ASSERT_TRUE(bs::BackButton::pressTopmost());
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    world->runSeconds(0.3f);
    EXPECT_EQ(StateGame::CurrentState, Stats::Game);
}

}  // namespace
