/*
 * Tests input on its way from device reports to the values that game code reads. Key and stick
 * reports are taken up when the next frame runs, so a test reports, runs frames and then reads;
 * virtual axes and overrides take effect without a frame. A table of cases drives the axis test,
 * and the other tests follow keys and pointer frame by frame. Input is a static interface, so a
 * new engine with its InputModule has to start from rest, which is tested as well.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputModule.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// A world of 60 frames per second with input installed.
class InputWorld : public ::testing::Test {
protected:
    InputWorld() { world.engine().addModule(std::make_unique<InputModule>()); }
    test::TestWorld world;
};

struct AxisCase {
    const char* name;
    std::function<void(test::TestWorld&)> act;
    const char* axis;
    float expected;
    float expectedRaw;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class Axes : public InputWorld, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, CombineTheSources) {
    GetParam().act(world);
    EXPECT_NEAR(Input::getAxis(GetParam().axis), GetParam().expected, 1e-4f);
    EXPECT_NEAR(Input::getAxisRaw(GetParam().axis), GetParam().expectedRaw, 1e-4f);
}

// The key stays down afterwards; a case that wants it released has to do so itself.
void hold(test::TestWorld& w, KeyCode k, int frames) {
    Input::setKey(k, true);
    w.runFrames(frames);
}

// A held key moves the smoothed axis by 3 a second, which is 0.05 a frame: 10 frames give 0.5, and
// 20 reach the limit of 1. The raw value skips this ramp. The names end up in test names, so they
// must be unique and free of spaces and punctuation.
const AxisCase kAxisCases[] = {
    {"NothingPressedIsZero", [](test::TestWorld& w) { w.step(); }, "Horizontal", 0.f, 0.f},
    {"RightArrowRampsAtSensitivity", [](test::TestWorld& w) { hold(w, KeyCode::RightArrow, 1); },
     "Horizontal", 3.f / 60.f, 1.f},
    {"HeldLongEnoughReachesOne", [](test::TestWorld& w) { hold(w, KeyCode::D, 30); }, "Horizontal", 1.f, 1.f},
    {"LetterAIsLeft", [](test::TestWorld& w) { hold(w, KeyCode::A, 10); }, "Horizontal", -0.5f, -1.f},
    {"UpAndWAreVertical",
     [](test::TestWorld& w) {
         Input::setKey(KeyCode::W, true);
         hold(w, KeyCode::UpArrow, 30);
     },
     "Vertical", 1.f, 1.f},
    {"SIsDown", [](test::TestWorld& w) { hold(w, KeyCode::S, 30); }, "Vertical", -1.f, -1.f},
    {"OppositeKeysCancel",
     [](test::TestWorld& w) {
         Input::setKey(KeyCode::LeftArrow, true);
         hold(w, KeyCode::RightArrow, 30);
     },
     "Horizontal", 0.f, 0.f},
    {"ReleasedKeyFallsBackAtGravity",
     [](test::TestWorld& w) {
         // Rises to 1, then loses 10 x 0.05 after the release and stands at 0.5; raw drops to 0 at
         // once.
         hold(w, KeyCode::RightArrow, 30);
         Input::setKey(KeyCode::RightArrow, false);
         w.runFrames(10);
     },
     "Horizontal", 0.5f, 0.f},
    {"TurningRoundSnapsThroughZero",
     [](test::TestWorld& w) {
         hold(w, KeyCode::RightArrow, 30);
         Input::setKey(KeyCode::RightArrow, false);
         // One frame the other way gives -0.05, because the value starts again from 0 instead of
         // coming down from 1 first.
         hold(w, KeyCode::LeftArrow, 1);
     },
     "Horizontal", -3.f / 60.f, -1.f},
    {"StickInsideDeadZoneIsZero",
     [](test::TestWorld& w) {
         Input::setGamepadAxis(GamepadAxis::LeftStickX, 0.15f);
         w.step();
     },
     "Horizontal", 0.f, 0.f},
    {"StickBeyondDeadZoneIsRescaled",
     [](test::TestWorld& w) {
         // The range beyond the dead zone of 0.19 is stretched over the whole axis, so there is no
         // jump at its edge: (0.595 - 0.19) / (1 - 0.19) = 0.5.
         Input::setGamepadAxis(GamepadAxis::LeftStickX, 0.19f + 0.81f * 0.5f);
         w.step();
     },
     "Horizontal", 0.5f, 0.5f},
    {"StickDownIsNegativeVertical",
     [](test::TestWorld& w) {
         Input::setGamepadAxis(GamepadAxis::LeftStickY, -1.f);
         w.step();
     },
     "Vertical", -1.f, -1.f},
    {"StrongestSourceWins",
     [](test::TestWorld& w) {
         hold(w, KeyCode::RightArrow, 6);  // smoothed 0.3, raw 1
         // Smoothed, -0.6 is further from zero than 0.3 and wins; raw, the key's 1 is further than
         // 0.6 and wins. The two reads therefore differ even in sign.
         Input::setVirtualAxis("Horizontal", -0.6f);
     },
     "Horizontal", -0.6f, 1.f},
    {"KeyboardBeatsWeakerStick",
     [](test::TestWorld& w) {
         Input::setVirtualAxis("Horizontal", 0.4f);
         hold(w, KeyCode::LeftArrow, 30);
     },
     "Horizontal", -1.f, -1.f},
    {"OverrideWinsOverEverything",
     [](test::TestWorld& w) {
         Input::setVirtualAxis("Vertical", 1.f);
         hold(w, KeyCode::UpArrow, 30);
         // An override replaces the other sources, even stronger ones, in the smoothed and the raw
         // value alike.
         Input::setAxisOverride("Vertical", -0.25f);
     },
     "Vertical", -0.25f, -0.25f},
    {"OverrideIsClampedToTheAxisRange", [](test::TestWorld&) { Input::setAxisOverride("Horizontal", 7.f); },
     "Horizontal", 1.f, 1.f},
    {"ClearedOverrideGivesBackTheKeys",
     [](test::TestWorld& w) {
         Input::setAxisOverride("Horizontal", 0.7f);
         hold(w, KeyCode::RightArrow, 30);
         // The keys kept ramping while the override hid them, so the full 1 is there without
         // another frame.
         Input::clearAxisOverride("Horizontal");
     },
     "Horizontal", 1.f, 1.f},
    {"VirtualAxisOfAnyName", [](test::TestWorld&) { Input::setVirtualAxis("Turret", 0.8f); }, "Turret", 0.8f,
     0.8f},
    {"NotANumberFromADeviceReadsAsRest",
     [](test::TestWorld& w) {
         // Comparisons with NaN are false, so a range check alone could let it through to the
         // axis.
         Input::setGamepadAxis(GamepadAxis::LeftStickX, std::nanf(""));
         w.step();
     },
     "Horizontal", 0.f, 0.f},
};

INSTANTIATE_TEST_SUITE_P(Input, Axes, ::testing::ValuesIn(kAxisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Notes what its update sees of the space key, frame by frame.
class KeyWatcher : public Component {
public:
    void update() override {
        downs.push_back(Input::getKeyDown(KeyCode::Space));
        helds.push_back(Input::getKey(KeyCode::Space));
        ups.push_back(Input::getKeyUp(KeyCode::Space));
    }
    std::vector<bool> downs, helds, ups;
};

TEST_F(InputWorld, KeyDownIsTrueOnlyOnTheFrameOfThePress) {
    auto& w = world.create("watcher").addComponent<KeyWatcher>();
    world.step();
    Input::setKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Space)) << "reported from the next frame on";
    world.runFrames(3);
    Input::setKey(KeyCode::Space, false);
    world.runFrames(2);
    // Entry 0 is the frame before the press, entries 1 to 3 are the held frames, and entry 4 is
    // the release, in which the key no longer counts as held.
    EXPECT_EQ(w.downs, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(w.helds, (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(w.ups, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(InputWorld, ATapBetweenTwoFramesIsStillSeen) {
    auto& w = world.create("watcher").addComponent<KeyWatcher>();
    Input::setKey(KeyCode::Space, true);
    Input::setKey(KeyCode::Space, false);
    Input::setPointerPosition({10.f, 20.f});
    Input::setPointerDown(true);
    Input::setPointerDown(false);
    world.step();
    EXPECT_EQ(w.downs, (std::vector<bool>{true}));
    // A key that went down and up before the frame still counts as held for that one frame, so
    // code that only polls getKey sees it. The pointer differs: pressed and released are set, but
    // held is false.
    EXPECT_EQ(w.helds, (std::vector<bool>{true}));
    EXPECT_EQ(w.ups, (std::vector<bool>{true}));
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(10.f, 20.f));
    world.step();
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_FALSE(Input::pointerReleased());
}

TEST_F(InputWorld, RepeatedDownReportsFromTheWindowAreOnePress) {
    Input::setKey(KeyCode::Return, true);
    world.step();
    Input::setKey(KeyCode::Return, true);
    world.step();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::getKey(KeyCode::Return));
}

TEST_F(InputWorld, AxesFollowRealTimeWhilePaused) {
    Time::setTimeScale(0.f);
    // Ten frames at 0.05 give 0.5 although scaled time stands still.
    hold(world, KeyCode::RightArrow, 10);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.5f, 1e-4f);
}

TEST_F(InputWorld, AnUnknownAxisIsZeroAndReportedOnce) {
    test::LogCapture log;
    EXPECT_EQ(Input::getAxis("Sideways"), 0.f);
    EXPECT_EQ(Input::getAxisRaw("Sideways"), 0.f);
    // Two reads give one message, so polling an unknown axis does not flood the log.
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Input axis Sideways is not set up"}));
}

TEST(InputReset, ANewEngineStartsWithNothingHeld) {
    {
        // The inner scope ends this engine while key, override and pointer are still in force; the
        // second engine must not inherit them.
        test::TestWorld first;
        first.engine().addModule(std::make_unique<InputModule>());
        Input::setKey(KeyCode::LeftArrow, true);
        Input::setAxisOverride("Vertical", 1.f);
        Input::setPointerDown(true);
        first.runFrames(30);
        ASSERT_TRUE(Input::getKey(KeyCode::LeftArrow));
    }
    test::TestWorld second;
    second.engine().addModule(std::make_unique<InputModule>());
    second.step();
    EXPECT_FALSE(Input::getKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::getAxis("Vertical"), 0.f);
}

TEST(KeyCodes, KeepTheUsualNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(KeyCode::BackQuote), 96);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    EXPECT_EQ(static_cast<int>(KeyCode::Z), 122);
    EXPECT_EQ(static_cast<int>(KeyCode::F12), 293);
    // The count is one past the last code, so it can size a table indexed by key code. The loop
    // holds the listed names to that range.
    EXPECT_EQ(static_cast<int>(KeyCode::JoystickButton9), kKeyCodeCount - 1);
    for (const EnumName& e : EnumNames<KeyCode>::list) {
        EXPECT_GE(e.value, 0) << e.name;
        EXPECT_LT(e.value, kKeyCodeCount) << e.name;
    }
}

}  // namespace
}  // namespace bs
