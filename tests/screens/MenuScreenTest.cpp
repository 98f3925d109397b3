/*
 * Presses the menu scene's real controls and checks the level chooser, the sound switch, the
 * settings panel, its interstitial and the privacy link. Tests start the world with chosen ad
 * settings and stored prefs, press buttons by path, let time run and read labels, pictures, prefs
 * or the log. The chooser and the play button meet in the CurrentLevel pref, which holds the level
 * on show even when it is locked.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "platform/audio/AudioClip.h"
#include "screens/BlackBack.h"
#include "screens/PlayClick.h"
#include "services/CustomLevelLoader.h"
#include "services/UserSettings.h"

namespace {

using screens_test::ScreensTest;

constexpr const char* kChooser = "Canvas/LevelChooser";

// The level chooser from a stored number of won levels, stepped with the real arrows.
struct ChooserCase {
    const char* what;
    // Doubles as the index of the first level still to be won: with 3 won, indices 0 to 2 are won,
    // 3 is open and 4 is locked.
    int passed;
    std::vector<bool> steps;  // true: the left arrow
    const char* number;       // the label
    bool locked;
    // Left empty for a locked level, where the stars are not read.
    const char* star;         // the stars' picture when unlocked
    // Counts from zero, so it is one less than the label: "4" goes with 3.
    int currentLevel;         // what play would start
    bool playLoadsBattle;
};

// Lets GoogleTest name a failing case by its words instead of the bytes of the struct.
void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.what; }

class LevelChooser : public ScreensTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(LevelChooser, ShowsTheLevelItsLockAndStarsAndPlayStartsOnlyAnOpenLevel) {
    const ChooserCase& c = GetParam();
    start(screens_test::kQuickAds, [&] { PrefsHelper::SetInt("PassedLevel", c.passed); });
    // An arrow has to accept the press even at either end, where the level stays: two steps left
    // from index 0 still leave 0.
    for (bool left : c.steps) ASSERT_TRUE(world->press(std::string(kChooser) + (left ? "/ArrowLeft" : "/ArrowRight")));
    EXPECT_EQ(text(std::string(kChooser) + "/Number"), c.number);
    EXPECT_EQ(shown(std::string(kChooser) + "/Locked"), c.locked);
    EXPECT_EQ(shown(std::string(kChooser) + "/Unlocked"), !c.locked);
    if (!c.locked) {
        // The three stars change together, grey for an open level and gold for a won one.
        for (const char* star : {"/Unlocked/Star0", "/Unlocked/Star1", "/Unlocked/Star2"})
            EXPECT_EQ(sprite(std::string(kChooser) + star), c.star);
    }
    EXPECT_EQ(PrefsHelper::GetInt("CurrentLevel", -1), c.currentLevel);

    ASSERT_TRUE(world->press("Canvas/PlayButton"));
    // Play goes through the loading scene, so two frames after the press that is the active one,
    // not yet the battle.
    world->runFrames(2);
    EXPECT_EQ(bs::SceneManager::activeScene().name, c.playLoadsBattle ? "loading" : "Menu");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelChooser,
    ::testing::Values(ChooserCase{"first start", 0, {}, "1", false, "StarGrey", 0, true},
                      ChooserCase{"three won: opens on the fourth", 3, {}, "4", false, "StarGrey", 3, true},
                      ChooserCase{"three won, two back: a won level", 3, {true, true}, "2", false, "StarGold", 1, true},
                      ChooserCase{"three won, one on: locked", 3, {false}, "5", true, "", 4, false},
                      ChooserCase{"the left end stays", 0, {true, true}, "1", false, "StarGrey", 0, true},
                      ChooserCase{"the right end stays at 21", 20, {false, false}, "21", false, "StarGrey", 20, true}),
    [](const auto& info) {
        // Turns the words into a valid test name, "first start" into first_start. The cast is
        // needed because isalnum is undefined for negative char values. Two cases must not end up
        // with the same name.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ScreensTest, ALockedLevelLeftOnShowIsForgottenWhenTheMenuOpensAgain) {
    start(screens_test::kQuickAds, [] { PrefsHelper::SetInt("PassedLevel", 2); });
    ASSERT_TRUE(world->press("Canvas/LevelChooser/ArrowRight"));
    // Two levels won open the chooser on index 2, so one step right stores the locked index 3.
    ASSERT_EQ(PrefsHelper::GetInt("CurrentLevel", -1), 3);
    // Off to a battle of the open level another way (the loader), then back: the menu opens on level 3.
    CustomLevelLoader::LoadLevel("Menu");
    // Waiting for the loading scene has to come first: the menu is still active here, so waiting
    // for it alone could succeed before anything was reloaded.
    ASSERT_TRUE(reach("loading"));
    ASSERT_TRUE(reach("Menu"));
    EXPECT_EQ(PrefsHelper::GetInt("CurrentLevel", -1), 2);
    EXPECT_EQ(text("Canvas/LevelChooser/Number"), "3");
}

TEST_F(ScreensTest, TheSoundSwitchTurnsEffectsOffAndOnAtHalfVolume) {
    // 0.9 differs from the 0.5 expected later, so a switch that brought back the former volume
    // would be noticed.
    start(screens_test::kQuickAds, [] { UserSettings::SetSoundVolume(0.9f); });
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runSeconds(0.5f);
    const std::string sw = "Canvas/SettingsPanel/SoundButton";
    ASSERT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_EQ(sprite(sw + "/Icon"), "IconSoundOn");
    ASSERT_TRUE(world->press(sw));
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.f);
    EXPECT_EQ(sprite(sw + "/Icon"), "IconSoundOff");
    ASSERT_TRUE(world->press(sw));
    EXPECT_TRUE(UserSettings::IsSoundEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.5f);
    EXPECT_EQ(sprite(sw + "/Icon"), "IconSoundOn");
    // Stored, so the next scene change reads them back.
    UserSettings::ReadPrefs();
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.5f);
}

TEST_F(ScreensTest, TheSettingsPanelOpensOverTheBackdropAndClosingItFadesBackToARunningState) {
    start();
    ASSERT_TRUE(BlackBack::Instance);
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    EXPECT_TRUE(shown("Canvas/SettingsPanel"));
    world->runSeconds(0.3f);
    EXPECT_NEAR(BlackBack::Instance->alpha(), 0.75f, 1e-5f);
    EXPECT_FALSE(world->press("Canvas/PlayButton")) << "the backdrop swallows touches behind the panel";
    // Sets the pause by hand, so that the Game state checked below has to come from the end of the
    // fade-out.
    StateGame::ChangeState(StateGame::Stats::Pause);
    ASSERT_TRUE(world->press("Canvas/SettingsPanel/CloseButton"));
    EXPECT_FALSE(shown("Canvas/SettingsPanel"));
    world->runSeconds(0.3f);
    EXPECT_FLOAT_EQ(BlackBack::Instance->alpha(), 0.f);
    EXPECT_EQ(StateGame::CurrentState, StateGame::Stats::Game) << "the fade-out ends in the running state";
    // With the backdrop gone the same press that was refused above goes through.
    EXPECT_TRUE(world->press("Canvas/PlayButton"));
}

TEST_F(ScreensTest, OpeningTheSettingsAsksForAnInterstitialOnlyAfterTheMenusFirstMinute) {
    start();
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runFrames(2);
    EXPECT_FALSE(adShowing(bs::DesktopAdKind::Interstitial));
    ASSERT_TRUE(world->press("Canvas/SettingsPanel/CloseButton"));
    // Runs on in the same menu without a reload, so the second opening falls after the first
    // minute while the one above fell within it.
    world->runSeconds(61.f);
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runFrames(2);
    EXPECT_TRUE(adShowing(bs::DesktopAdKind::Interstitial));
}

TEST_F(ScreensTest, ThePrivacyLinkOpensTheAddressOrTellsThatTheNetworkIsMissing) {
    start();
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runFrames(2);
    ASSERT_TRUE(world->press("Canvas/SettingsPanel/PrivacyButton"));
    // The address is checked through the log entry of the open call, and the notice must stay away
    // when the link works.
    EXPECT_TRUE(log.contains("Application.openURL: https://broadside.example.com/privacy"));
    EXPECT_FALSE(shown("NoInternetPanel/Notice"));
}

TEST_F(ScreensTest, WithoutAPrivacyAddressTheLinkShowsTheNoInternetNotice) {
    start(R"({"policy": {"privacyUrl": "", "headlessAnswerDelay": 0.1}})");
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runFrames(2);
    ASSERT_TRUE(world->press("Canvas/SettingsPanel/PrivacyButton"));
    EXPECT_FALSE(log.contains("Application.openURL"));
    EXPECT_TRUE(shown("NoInternetPanel/Notice"));
}

TEST_F(ScreensTest, AClickSoundWithoutAButtonSaysSoInRussian) {
    start();
    bs::GameObject& go = world->create("Plain");
    // The object has no Button on purpose. The message is looked for with no frame stepped, so
    // adding the component must be enough to write it, with the object's name in the text.
    go.addComponent<PlayClick>();
    EXPECT_TRUE(log.contains("Объект Plain не имеет компонента Button"));
}

}  // namespace
