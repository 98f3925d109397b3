/*
 * Tests the player's interface size, steering keys and colour palette at three levels: the stored
 * values, the rows of the settings panel, and the effect on the canvas, the input axis and the
 * ship. A shared fixture opens the panel, simulates key presses and restarts the world to see
 * whether choices last. Bad stored values are expected to be repaired when they are read, and
 * rules decide which key may steer which way. The last test checks the axis smoothing as a plain
 * function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ScreensWorld.h"
#include "battle/FindPlayer.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/ExtraSettings.h"
#include "screens/KeyBindingButton.h"
#include "screens/KeyBindings.h"

namespace {

using Action = ExtraSettings::Action;
using bs::KeyCode;

constexpr const char* kPanel = "Canvas/SettingsPanel";

class Extras : public screens_test::ScreensTest {
protected:
    // At 1280 by 720 the canvas's own scale is 1, by the formula used in the screen size test
    // below.
    Extras() { bs::Screen::setSize(1280, 720); }
    // Key states are static, so a test that ends early with a key held would otherwise pass it on
    // to the next.
    ~Extras() override { bs::Input::reset(); }

    // A failed ASSERT in a helper leaves only the helper; the calling test goes on. The half
    // second gives the panel time to open.
    void openSettings() {
        ASSERT_TRUE(world->press("Canvas/SettingsButton"));
        world->runSeconds(0.5f);
        ASSERT_TRUE(shown(kPanel));
    }
    float canvasScale() {
        bs::GameObject* go = find("Canvas");
        // A missing canvas gives -1, which fails the comparisons in the tests instead of crashing.
        return go ? go->getComponent<bs::Canvas>()->scaleFactor() : -1.f;
    }
    // One frame with the key down and one after its release, so code that polls each frame sees
    // both changes.
    void tap(KeyCode key) {
        bs::Input::setKey(key, true);
        world->runFrames(1);
        bs::Input::setKey(key, false);
        world->runFrames(1);
    }
    void restartToMenu() {
        // Cleared first, so that a key still held does not carry over into the restarted game.
        bs::Input::reset();
        world->restart();
        ASSERT_TRUE(reach("Menu"));
        world->runFrames(3);
    }
};

TEST_F(Extras, TheInterfaceSizeStepsScaleTheCanvasStopAtTheEndsAndSurviveARestart) {
    // A screen with room for the settings panel at every size.
    bs::Screen::setSize(1280, 1024);
    start();
    const float base = canvasScale();
    ASSERT_GT(base, 0.f);
    openSettings();
    const std::string ui = std::string(kPanel) + "/UiScale";
    EXPECT_EQ(text(ui + "/Value"), "100%");
    // Sizes move in steps of 10 % from 80 % to 120 %. The repeated 120% and 80% rows show that the
    // ends hold and do not wrap round.
    struct Step {
        const char* button;
        const char* shows;
        float scale;
    } steps[] = {
        {"Larger", "110%", 1.1f}, {"Larger", "120%", 1.2f}, {"Larger", "120%", 1.2f},
        {"Smaller", "110%", 1.1f}, {"Smaller", "100%", 1.f}, {"Smaller", "90%", 0.9f},
        {"Smaller", "80%", 0.8f}, {"Smaller", "80%", 0.8f}, {"Larger", "90%", 0.9f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + s.shows);
        ASSERT_TRUE(world->press(ui + "/" + s.button));
        EXPECT_EQ(text(ui + "/Value"), s.shows);
        // Each size multiplies the first scale and not the previous one. Here the first is
        // sqrt(1024 / 720) = 1.193, so 110 % gives 1.312.
        EXPECT_NEAR(canvasScale(), base * s.scale, 1e-4f);
    }
    restartToMenu();
    // The steps ended at 90 %, which differs from the initial 100 %, so a setting lost in the
    // restart would show.
    EXPECT_NEAR(canvasScale(), base * 0.9f, 1e-4f) << "the menu after a restart";
    playBattle();
    EXPECT_NEAR(canvasScale(), base * 0.9f, 1e-4f) << "the battle's canvas";
}

TEST_F(Extras, TheLargestSizeGrowsTheInterfaceOnlyAsFarAsTheSettingsPanelStillFitsTheScreen) {
    start();
    ExtraSettings::setUiScale(ExtraSettings::kUiScaleMax);
    openSettings();
    // The growth is limited by the tighter of height and width, relative to the standard scale. At
    // 1280x720 that is 720 / 630 = 1.143. At 1280x1024 it would be 1024 / 630 / 1.193 = 1.36, cut
    // to the 1.2 that was asked for. On the portrait phone the width decides: 405 / 640 / 0.622 =
    // 1.018.
    struct Case {
        const char* name;
        int width, height;
        float atLeast, atMost;  // the growth over the canvas's own scale at that size
    } cases[] = {
        // The panel with its header needs 630 units of height and 640 of width with its close button.
        {"1280x720", 1280, 720, 1.1f, 1.15f},
        {"a large screen", 2560, 1440, 1.1f, 1.15f},
        {"a tall screen", 1280, 1024, 1.2f, 1.2f},
        {"a short wide screen", 1280, 590, 1.01f, 1.05f},
        {"a portrait phone", 405, 880, 1.01f, 1.05f},
        {"a screen too short already at 100 %", 1280, 400, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bs::Screen::setSize(c.width, c.height);
        world->runFrames(2);
        // The scaler's own blend of the width and height ratios, at 100 %.
        const float standard = std::sqrt(float(c.width) / 1280.f * float(c.height) / 720.f);
        EXPECT_GE(canvasScale() / standard, c.atLeast - 1e-4f);
        EXPECT_LE(canvasScale() / standard, c.atMost + 1e-4f);
        // At 1280x400 the height would allow only 400 / 630 / 0.745 = 0.85, but the scale does not
        // go below the standard one. The panel cannot fit there, so its edges are not checked.
        if (c.atLeast <= 1.f) continue;
        // The empty part is the panel itself. The close button and header are measured separately
        // because they can reach past its rectangle; the one pixel of slack below absorbs
        // rounding.
        for (const char* part : {"", "/CloseButton", "/Header"}) {
            const bs::UiRect r = find(std::string(kPanel) + part)->getComponent<bs::RectTransform>()->screenRect();
            EXPECT_GE(r.x, -1.f) << part;
            EXPECT_GE(r.y, -1.f) << part;
            EXPECT_LE(r.x + r.width, float(c.width) + 1.f) << part;
            EXPECT_LE(r.y + r.height, float(c.height) + 1.f) << part;
        }
    }
}

TEST_F(Extras, StoredValuesOutOfRangeReadAsTheNearestSoundValue) {
    start();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite values outside the range go to the nearer end, and 1.04 goes to the nearest step,
    // 1.0. NaN and infinity read as 100 %, so infinity is not treated as a very large size.
    struct ScaleCase {
        float stored;
        float reads;
    } scales[] = {{1.1f, 1.1f}, {5.f, 1.2f}, {0.01f, 0.8f}, {-2.f, 0.8f}, {1.04f, 1.f}, {nan, 1.f},
                  {std::numeric_limits<float>::infinity(), 1.f}};
    for (const ScaleCase& c : scales) {
        // Written directly to the settings, past setUiScale, so that only the reading side can
        // repair the value.
        bs::Settings::setFloat(ExtraSettings::kUiScaleKey, c.stored);
        EXPECT_NEAR(ExtraSettings::uiScale(), c.reads, 1e-5f) << "stored " << c.stored;
    }
    struct KeyCase {
        const char* what;
        int stored;
        // Whatever cannot steer left reads as A, its standard key. That includes valid keys that
        // belong to another direction, such as D or the up arrow.
        KeyCode reads;
    } keys[] = {
        {"a letter", static_cast<int>(KeyCode::J), KeyCode::J},
        {"no key", 0, KeyCode::A},
        {"beyond every key", 100000, KeyCode::A},
        {"negative", -5, KeyCode::A},
        {"a code between keys", 200, KeyCode::A},
        {"the back key", static_cast<int>(KeyCode::Escape), KeyCode::A},
        {"a mouse button", static_cast<int>(KeyCode::Mouse0), KeyCode::A},
        {"the standard key of another direction", static_cast<int>(KeyCode::D), KeyCode::A},
        {"the arrow of another direction", static_cast<int>(KeyCode::UpArrow), KeyCode::A},
    };
    for (const KeyCase& c : keys) {
        bs::Settings::setInt(ExtraSettings::bindingKey(Action::Left), c.stored);
        EXPECT_EQ(ExtraSettings::binding(Action::Left), c.reads) << c.what;
    }
}

TEST_F(Extras, RebindingSwapsAKeyTakenByAnotherDirectionAndRefusesOnesThatCannotSteerThatWay) {
    start();
    struct Case {
        const char* what;
        // The rows run in order on the same settings, so each starts from the bindings that the
        // one above left. The last four keys are the expected state of every direction, which also
        // shows that a refused key changes nothing.
        Action action;
        KeyCode key;
        bool accepted;
        KeyCode up, down, left, right;
    } cases[] = {
        {"a free letter", Action::Left, KeyCode::J, true, KeyCode::W, KeyCode::S, KeyCode::J, KeyCode::D},
        {"another free letter", Action::Right, KeyCode::L, true, KeyCode::W, KeyCode::S, KeyCode::J, KeyCode::L},
        {"a letter bound to another direction changes places", Action::Left, KeyCode::L, true, KeyCode::W,
         KeyCode::S, KeyCode::L, KeyCode::J},
        {"the standard key of another direction", Action::Up, KeyCode::D, false, KeyCode::W, KeyCode::S,
         KeyCode::L, KeyCode::J},
        {"the back key", Action::Up, KeyCode::Escape, false, KeyCode::W, KeyCode::S, KeyCode::L, KeyCode::J},
        {"its own arrow", Action::Up, KeyCode::UpArrow, true, KeyCode::UpArrow, KeyCode::S, KeyCode::L,
         KeyCode::J},
        {"back to the standard key", Action::Right, KeyCode::D, true, KeyCode::UpArrow, KeyCode::S, KeyCode::L,
         KeyCode::D},
        // Left would get the up arrow, which only steers up: it goes back to its standard key instead.
        {"a swap that would give a reserved key", Action::Up, KeyCode::L, true, KeyCode::L, KeyCode::S,
         KeyCode::A, KeyCode::D},
    };
    // In the third row Left holds J and Right holds L; giving L to Left hands J to Right, so no
    // key ends up bound twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExtraSettings::setBinding(c.action, c.key), c.accepted);
        EXPECT_EQ(ExtraSettings::binding(Action::Up), c.up);
        EXPECT_EQ(ExtraSettings::binding(Action::Down), c.down);
        EXPECT_EQ(ExtraSettings::binding(Action::Left), c.left);
        EXPECT_EQ(ExtraSettings::binding(Action::Right), c.right);
    }
}

TEST_F(Extras, AKeyReboundOnTheSettingsPanelSteersTheShipAfterARestart) {
    start();
    openSettings();
    const std::string left = std::string(kPanel) + "/Keys/Left";
    EXPECT_EQ(text(left + "/Label"), "A");
    // Pressing the row makes it wait for a key, shown as dots. A refused key leaves it waiting, so
    // another can be tried at once.
    ASSERT_TRUE(world->press(left));
    EXPECT_EQ(text(left + "/Label"), "...");
    tap(KeyCode::D);
    EXPECT_EQ(text(left + "/Label"), "...") << "D steers right in the standard controls";
    tap(KeyCode::J);
    EXPECT_EQ(text(left + "/Label"), "J");
    EXPECT_EQ(ExtraSettings::binding(Action::Left), KeyCode::J);

    restartToMenu();
    openSettings();
    EXPECT_EQ(text(left + "/Label"), "J") << "the binding survives the restart";
    ASSERT_TRUE(world->press(std::string(kPanel) + "/CloseButton"));
    world->runSeconds(0.5f);
    playBattle();
    bs::Transform* ship = FindPlayer::Find();
    ASSERT_NE(ship, nullptr);
    // The axis is at rest before the press, so the movement that follows comes from J.
    EXPECT_FLOAT_EQ(bs::Input::getAxis("Horizontal"), 0.f);
    bs::Input::setKey(KeyCode::J, true);
    // At 3 units per second 0.2 s brings the axis to about -0.6, and the bounds leave room for a
    // frame or so either way. A jump straight to -1 would fail the second bound.
    world->runSeconds(0.2f);
    const float axis = bs::Input::getAxis("Horizontal");
    EXPECT_LT(axis, -0.4f) << "smoothed towards -1 like the standard keys";
    EXPECT_GT(axis, -0.9f);
    world->runSeconds(2.f);
    EXPECT_FLOAT_EQ(bs::Input::getAxis("Horizontal"), -1.f);
    EXPECT_LT(ship->forward().x, -0.7f) << "the ship turned to the left";
    bs::Input::setKey(KeyCode::J, false);
    // The way back from -1 to 0 takes a third of a second at the same speed, so half a second is
    // enough.
    world->runSeconds(0.5f);
    EXPECT_FLOAT_EQ(bs::Input::getAxis("Horizontal"), 0.f) << "back to rest when released";
}

TEST_F(Extras, ThePaletteSwitchShowsAndStoresTheChoiceAcrossARestart) {
    start();
    openSettings();
    const std::string toggle = std::string(kPanel) + "/Palette/Toggle";
    // Looks the toggle up on each call, because the restart builds the menu again and a kept
    // pointer would be stale.
    auto isOn = [&] { return find(toggle)->getComponent<bs::Toggle>()->isOn(); };
    EXPECT_FALSE(isOn()) << "standard colours unless chosen";
    EXPECT_EQ(ExtraSettings::palette(), 0);
    ASSERT_TRUE(world->press(toggle));
    EXPECT_TRUE(isOn());
    EXPECT_EQ(ExtraSettings::palette(), 1);
    restartToMenu();
    openSettings();
    EXPECT_TRUE(isOn());
    // Switching back after the restart shows that the rebuilt toggle still writes the setting and
    // does not merely display it.
    ASSERT_TRUE(world->press(toggle));
    EXPECT_EQ(ExtraSettings::palette(), 0);
}

TEST(KeyBindingSmoothing, MovesLikeTheStandardKeyboardAxis) {
    // The speed is 3 units per second, so 0.1 s moves the value by 0.3, and it stops at the
    // target: 0.9 towards 1 ends at 1, not 1.2. A target on the other side of zero drops the value
    // to 0 first, so 0.5 towards -1 gives -0.3 and not 0.2. A NaN value counts as 0, and a
    // negative or NaN time leaves the value as it was.
    struct Case {
        float current, target, delta, expected;
    } cases[] = {
        {0.f, 1.f, 0.1f, 0.3f},   {0.9f, 1.f, 0.1f, 1.f},     {0.5f, 0.f, 0.1f, 0.2f}, {0.2f, 0.f, 0.1f, 0.f},
        {0.5f, -1.f, 0.1f, -0.3f}, {-0.5f, 0.f, 0.1f, -0.2f}, {0.5f, 1.f, -1.f, 0.5f},
        {std::numeric_limits<float>::quiet_NaN(), 1.f, 0.1f, 0.3f},
        {0.5f, 1.f, std::numeric_limits<float>::quiet_NaN(), 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KeyBindings::smooth(c.current, c.target, c.delta), c.expected, 1e-5f)
            << c.current << " towards " << c.target << " for " << c.delta;
}

}  // namespace
