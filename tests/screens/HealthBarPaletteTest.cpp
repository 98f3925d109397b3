/*
 * Plays real battles under different palette choices and checks the fill colours of the health
 * bars that follow the player and a bot. The choice is either stored before the battle loads or
 * switched while the bars are on screen. Player, camera, game state and time scale are globals
 * that outlive a test, so the fixture resets them before a scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/InterfaceCharacter.h"
#include "battle/PoolInterfaceCharacter.h"
#include "battle/StateGame.h"
#include "battle/TypeObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "screens/ExtraSettings.h"
#include "screens/HealthBarPalette.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace {

using Types = TypeObject::Types;

const bs::Color kGreen{0.f, 1.f, 0.f, 1.f}, kRed{1.f, 0.f, 0.f, 1.f};
const bs::Color kBlue{0.f, 114.f / 255.f, 178.f / 255.f, 1.f}, kOrange{230.f / 255.f, 159.f / 255.f, 0.f, 1.f};

// The tolerance of 0.01 is about two and a half steps of 255, enough for rounding. Alpha is not
// compared.
void expectColour(const bs::Color& got, const bs::Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 0.01f) << what;
    EXPECT_NEAR(got.g, want.g, 0.01f) << what;
    EXPECT_NEAR(got.b, want.b, 0.01f) << what;
}

class Palette : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world already exists when the types are
    // registered and the globals reset.
    Palette() {
        bs::registerGameTypes();
        FindPlayer::player.reset();
        FindCamera::camera.reset();
        StateGame::OnStartLevel();
        bs::Time::setTimeScale(1.f);
    }

    void startBattle() {
        PrefsHelper::SetInt("CurrentLevel", 1);
        ASSERT_TRUE(world.loadScene("Game"));
        world.runSeconds(1.f);
    }

    // The fill colours of the bars following the player and a bot; false if either is missing.
    bool fills(bs::Color& player, bs::Color& bot) {
        bool havePlayer = false, haveBot = false;
        for (const bs::Ref<InterfaceCharacter>& bar : PoolInterfaceCharacter::Instance->interfacesCharacter) {
            // Skips empty pool entries and bars that are free or have no target, as these follow
            // nobody.
            if (!bar || bar->IsFree || !bar->transformTarget) continue;
            const Types t = TypeObject::GetType(*bar->transformTarget);
            if (t == Types::Player) { player = bar->sliderFill->color; havePlayer = true; }
            // With several bots the last bar in the pool decides the colour.
            if (t == Types::Bot) { bot = bar->sliderFill->color; haveBot = true; }
        }
        return havePlayer && haveBot;
    }

    bs::test::TestWorld world;
};

TEST_F(Palette, TheStoredChoiceColoursThePlayersAndTheBotsBars) {
    struct Case {
        const char* name;
        int stored;  // < -100: nothing stored
        bs::Color player, bot;
    } cases[] = {
        {"nothing stored", -1000, kGreen, kRed},
        {"standard", 0, kGreen, kRed},
        {"colour-blind-safe", 1, kBlue, kOrange},
        {"beyond the last choice", 7, kBlue, kOrange},
        {"below the first choice", -3, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before stored; otherwise "nothing stored" would not hold if the
        // cases were reordered.
        bs::Settings::deleteKey(ExtraSettings::kPaletteKey);
        // -3 is above -100 and so really is stored, to test a choice below the range; -1000 is the
        // value that skips this. Out of range, 7 must act like 1 and -3 like 0.
        if (c.stored > -100) bs::Settings::setInt(ExtraSettings::kPaletteKey, c.stored);
        startBattle();
        bs::Color player, bot;
        ASSERT_TRUE(fills(player, bot));
        expectColour(player, c.player, "player");
        expectColour(bot, c.bot, "bot");
    }
}

TEST_F(Palette, SwitchingDuringABattleRecoloursTheBarsAlreadyShownAndBack) {
    bs::Settings::deleteKey(ExtraSettings::kPaletteKey);
    startBattle();
    ExtraSettings::setPalette(1);
    // One frame is all the bars get to take on the new colours, without a reload.
    world.runFrames(1);
    bs::Color player, bot;
    ASSERT_TRUE(fills(player, bot));
    expectColour(player, kBlue, "player");
    expectColour(bot, kOrange, "bot");
    ExtraSettings::setPalette(0);
    world.runFrames(1);
    ASSERT_TRUE(fills(player, bot));
    expectColour(player, kGreen, "player");
    expectColour(bot, kRed, "bot");
}

}  // namespace
