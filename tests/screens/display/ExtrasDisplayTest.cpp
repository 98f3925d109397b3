/*
 * Checks the extra features by the pixels they put on screen: the settings panel, the badges for
 * bots out of view, the health bar palettes, and the splashes and wakes. Each test opens the game
 * in a window, arranges a scene, lets a few frames or seconds pass, takes a shot and then measures
 * what share of a region passes a colour test. The battle tests first quiet the fight, so that
 * ships stay where they are put. All of it runs at a wide, a tall and a portrait window size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "WindowedScreensTest.h"
#include "battle/BallSplashes.h"
#include "battle/BaseAttack.h"
#include "battle/BotHealth.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/InterfaceCharacter.h"
#include "battle/MoveBot.h"
#include "battle/PoolInterfaceCharacter.h"
#include "battle/PoolShipCores.h"
#include "battle/ShipCore.h"
#include "battle/ShipWakes.h"
#include "platform/core/Application.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/RenderModule.h"
#include "platform/window/Window.h"
#include "screens/ExtraSettings.h"
#include "screens/OffscreenIndicators.h"

namespace {

using screens_test::PixelTest;
using screens_test::Rgb;
using screens_test::Size;

// These tests compare channels with each other as well as with fixed limits, so shading does not
// upset them. Here (250, 230, 190) passes, while pure white fails because its red does not lead
// its blue.
bool cream(Rgb p) { return p.r > 215 && p.g > 190 && p.b > 150 && p.r > p.b + 15; }
bool blueButton(Rgb p) { return p.b > p.r + 50 && p.b > 120; }
bool orangeButton(Rgb p) { return p.r > 190 && p.g > 90 && p.g < 200 && p.b < 110 && p.r > p.g + 30; }
bool badgeRed(Rgb p) { return p.r > 150 && p.r > p.g + 60 && p.r > p.b + 60; }
bool barGreen(Rgb p) { return p.g > 150 && p.g > p.r + 80 && p.g > p.b + 80; }
bool barRed(Rgb p) { return p.r > 150 && p.r > p.g + 80 && p.r > p.b + 80; }
// Green must also lead red by 40, so a pure blue such as (0, 0, 200) does not count.
bool barBlue(Rgb p) { return p.b > 120 && p.b > p.r + 80 && p.g > p.r + 40; }
// Green has to lie above 100 yet more than 30 below red: (230, 150, 30) passes, while a red such
// as (200, 40, 40) fails.
bool barOrange(Rgb p) { return p.r > 170 && p.g > 100 && p.g < p.r - 30 && p.b < 60; }
// There is no lower limit on brightness, so a dark green such as (20, 80, 40) still counts as the
// tick.
bool tick(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 30; }
// Lighter than any sea the water shader gives.
bool wakeFoam(Rgb p) { return p.r > 140 && p.g > 190 && p.b > 215; }
bool foam(Rgb p) { return p.r > 170 && p.g > 180 && p.b > 190; }

// The game in a window, as the screens' display tests run it.
class ExtrasDisplay : public screens_test::WindowedScreensTest {
protected:
    void TearDown() override {
        // Axis overrides are static and would go on steering the ship in the next test.
        bs::Input::clearAxisOverrides();
        WindowedScreensTest::TearDown();
    }

    // A square of `half` pixels about a world point, as the game camera sees it.
    bs::UiRect around(const bs::Vec3& world, float half) const {
        // The rectangle starts half a side below and to the left of the point, so a half of 14
        // gives a square of 28 by 28 pixels centred on it.
        const bs::Vec3 s = FindCamera::Find()->worldToScreenPoint(world);
        return {s.x - half, s.y - half, half * 2.f, half * 2.f};
    }

    // A battle in which nobody fires and no more bots come.
    void quietBattle() {
        playBattle();
        world->runSeconds(1.f);
        // The spawners stop only after a second of play, so the bots already out remain for the
        // tests to move.
        find("Spawners")->setActive(false);
        for (BaseAttack* a : world->engine().findObjectsOfType<BaseAttack>()) a->setEnabled(false);
        // With their movement off, the bots keep the positions that a test gives them.
        for (MoveBot* m : world->engine().findObjectsOfType<MoveBot>()) m->setEnabled(false);
    }
    // The fill of the health bar following a ship of the kind.
    InterfaceCharacter* barOf(TypeObject::Types kind) const {
        // Empty, free and targetless bars are ruled out first, because the target is dereferenced
        // to learn its kind. The first match is returned, or null when no bar follows such a ship.
        for (const bs::Ref<InterfaceCharacter>& bar : PoolInterfaceCharacter::Instance->interfacesCharacter)
            if (bar && !bar->IsFree && bar->transformTarget && TypeObject::GetType(*bar->transformTarget) == kind)
                return bar.get();
        return nullptr;
    }
};

TEST_P(ExtrasDisplay, TheSettingsPanelWithItsSizeStepperPaletteSwitchAndSteeringKeys) {
    open();
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runSeconds(0.5f);
    shoot("extras-settings");
    const std::string panel = "Canvas/SettingsPanel";
    EXPECT_GT(share(panel + "/UiScale/Smaller", blueButton), 0.3);
    EXPECT_GT(share(panel + "/UiScale/Larger", blueButton), 0.3);
    for (const char* key : {"Up", "Down", "Left", "Right"}) {
        EXPECT_GT(share(panel + "/Keys/" + key, orangeButton), 0.3) << key;
        EXPECT_TRUE(onScreen(panel + "/Keys/" + key)) << key;
    }
    EXPECT_TRUE(onScreen(panel));
    // Measured before the press as well, so the tick found later must come from the press and not
    // from the panel's own colours.
    EXPECT_LT(share(panel + "/Palette/Toggle", tick), 0.02) << "no tick before";
    ASSERT_TRUE(world->press(panel + "/Palette/Toggle"));
    ASSERT_TRUE(world->press(panel + "/Keys/Left"));
    world->runFrames(2);
    shoot("extras-settings-changed");
    EXPECT_GT(share(panel + "/Palette/Toggle", tick), 0.1) << "the tick shows";
    // After the press the key's label gives way to dots.
    EXPECT_EQ(text(panel + "/Keys/Left/Label"), "...");
}

TEST_P(ExtrasDisplay, TheSettingsPanelInRussian) {
    // The language is a process-wide setting, so it is kept here and put back once the shot is
    // taken.
    const std::string before = bs::Application::systemLanguage();
    open([] { bs::Application::setSystemLanguage("Russian"); });
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runSeconds(0.5f);
    shoot("extras-settings-russian");
    bs::Application::setSystemLanguage(before);
    const std::string panel = "Canvas/SettingsPanel";
    EXPECT_EQ(text(panel + "/Keys/LeftCaption"), "ВЛЕВО");
    EXPECT_GT(share(panel + "/Keys/Left", orangeButton), 0.3);
    EXPECT_TRUE(onScreen(panel));
}

TEST_P(ExtrasDisplay, TheInterfaceAtTheLargestSizeStillFitsTheMenu) {
    // The size is handed to open as a hook, so that the menu comes up already enlarged.
    open([] { ExtraSettings::setUiScale(ExtraSettings::kUiScaleMax); });
    shoot("extras-menu-large");
    EXPECT_TRUE(onScreen("Canvas/PlayButton"));
    EXPECT_TRUE(onScreen("Canvas/SettingsButton"));
    ASSERT_TRUE(world->press("Canvas/SettingsButton"));
    world->runSeconds(0.5f);
    shoot("extras-settings-large");
    EXPECT_GT(share("Canvas/SettingsPanel", cream), 0.2);
}

TEST_P(ExtrasDisplay, ABadgeAtTheEdgeForABotOutOfView) {
    open();
    quietBattle();
    std::vector<BotHealth*> bots = world->engine().findObjectsOfType<BotHealth>();
    ASSERT_FALSE(bots.empty());
    const bs::Vec3 cam = FindCamera::Find()->transform().position();
    // The first bot goes 400 units to the left and the rest 400 to the right, all out of view.
    // Depths of 50, 80, 110 and so on keep them from standing on one spot.
    for (std::size_t i = 0; i < bots.size(); ++i)
        bots[i]->transform().setPosition(bs::Vec3(cam.x + (i == 0 ? -400.f : 400.f), 0.f, cam.z + 50.f + float(i) * 30.f));
    world->runFrames(2);
    shoot("extras-indicators");
    const std::vector<bs::GameObject*> badges = world->engine().findObjectOfType<OffscreenIndicators>()->shownIndicators();
    // No bot is in view, so there must be exactly as many badges as bots.
    ASSERT_EQ(badges.size(), bots.size());
    for (bs::GameObject* b : badges)
        EXPECT_GT(shareIn(middle(b->getComponent<bs::RectTransform>()->screenRect()), badgeRed), 0.5) << b->name();
}

TEST_P(ExtrasDisplay, HealthBarsInEachPalette) {
    open();
    quietBattle();
    struct Case {
        int palette;
        PixelTest player, bot;
        const char* shot;
    } cases[] = {{0, barGreen, barRed, "extras-bars-standard"}, {1, barBlue, barOrange, "extras-bars-safe"}};
    // One bot in view, ahead of the player and to the side.
    bs::Transform* ship = FindPlayer::Find();
    ASSERT_NE(ship, nullptr);
    std::vector<BotHealth*> bots = world->engine().findObjectsOfType<BotHealth>();
    ASSERT_FALSE(bots.empty());
    // 16 units to the side and 18 ahead keep the bot's bar clear of the player's while both are in
    // view.
    bots.front()->transform().setPosition(ship->position() + bs::Vec3(16.f, 0.f, 18.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ExtraSettings::setPalette(c.palette);
        // The palette changes in mid-battle, so frames have to pass before the bars are drawn in
        // their new colours.
        world->runFrames(2);
        shoot(c.shot);
        InterfaceCharacter* player = barOf(TypeObject::Types::Player);
        InterfaceCharacter* bot = barOf(TypeObject::Types::Bot);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(bot, nullptr);
        // The fill is measured rather than the whole bar, and only its middle, so edge pixels do
        // not weigh on the share.
        const bs::UiRect p = player->sliderFill->getComponent<bs::RectTransform>()->screenRect();
        EXPECT_GT(shareIn(middle(p), c.player), 0.5) << "the player's bar";
        const bs::UiRect b = bot->sliderFill->getComponent<bs::RectTransform>()->screenRect();
        EXPECT_GT(shareIn(middle(b), c.bot), 0.5) << "a bot's bar";
    }
}

TEST_P(ExtrasDisplay, ASplashWhereABallFallsAndAWakeBehindTheShip) {
    open();
    quietBattle();
    // Full ahead for three seconds gives the ship time to draw a wake. TearDown lifts the
    // override.
    bs::Input::setAxisOverride("Vertical", 1.f);
    world->runSeconds(3.f);
    bs::Transform* ship = FindPlayer::Find();
    ASSERT_NE(ship, nullptr);
    // A ball into the water beside the ship, in view.
    bs::Vec3 aim = ship->position() + ship->right() * 14.f;
    aim.y = 0.f;
    ShipCore* ball = PoolShipCores::Instance->GetShipCore();
    ASSERT_NE(ball, nullptr);
    // The ball starts 14 - 8 = 6 units to the right of the ship and 3 above the water, and flies
    // outwards to the aim at 14, away from the ship.
    ball->Active(aim + bs::Vec3(0.f, 3.f, 0.f) - ship->right() * 8.f, aim, 1, TypeObject::Types::Bot);
    BallSplashes* splashes = world->engine().findObjectOfType<BallSplashes>();
    ASSERT_TRUE(world->runUntil([&] { return !splashes->liveSplashes().empty(); }, 3.f));
    // A quarter of a second lets the spray rise before the shot is taken.
    world->runSeconds(0.25f);
    shoot("extras-splash-and-wake");
    const bs::Vec3 at = splashes->liveSplashes().front()->transform().position();
    // Looks 2 units above the splash, so that it is the thrown-up spray that is measured and not
    // the water.
    EXPECT_GT(shareIn(around(at + bs::Vec3(0.f, 2.f, 0.f), 14.f), foam), 0.1) << "spray above the splash";
    bs::GameObject* wake = world->engine().findObjectOfType<ShipWakes>()->wakeOf(ship->gameObject());
    ASSERT_NE(wake, nullptr);
    const auto& points = wake->getComponent<bs::TrailRenderer>()->points();
    // The sample below is taken at the middle point, index 2 of 5, so the trail needs length on
    // both sides of it.
    ASSERT_GT(points.size(), 4u);
    EXPECT_GT(shareIn(around(points[points.size() / 2].position, 6.f), wakeFoam), 0.3) << "the wake on the water";
    // The counterpart to the wake check: bare water 30 units to the side must hardly pass the same
    // colour test, or the match above would prove nothing.
    EXPECT_LT(shareIn(around(ship->position() + ship->right() * 30.f, 6.f), wakeFoam), 0.05) << "open sea beside it";
}

// The sizes appear in test names as Wide, Tall and Portrait. The name is copied into a std::string
// so that == compares the text and not the pointers.
INSTANTIATE_TEST_SUITE_P(Sizes, ExtrasDisplay,
                         ::testing::Values(Size{"1280x720", 1280, 720}, Size{"tall", 1280, 590}, Size{"portrait", 405, 880}),
                         [](const auto& info) { const std::string n = info.param.name; return std::string(n == "tall" ? "Tall" : n == "portrait" ? "Portrait" : "Wide"); });

}  // namespace
