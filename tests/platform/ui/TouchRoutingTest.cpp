/*
 * Checks that separate fingers work separate controls at the same time. The main pointer and
 * numbered touches are set on Input, and world.step() then routes them to an on-screen stick or a
 * button. The stick shows its result through the Horizontal and Vertical axes, the button through
 * the clicks counter.
 */
#include <string>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/OnScreenStick.h"

namespace bs {
namespace {

// The stick in the lower left, a button in the upper right.
class TwoFingers : public test::UiScene {
public:
    TwoFingers() {
        // Centred on (150, 150), where the tests put a finger down to start steering.
        GameObject& base = imageElement("Stick", {50, 50, 200, 200});
        stick = &base.addComponent<OnScreenStick>();
        stick->movementRange = 100.f;
        button = &imageElement("Pause", {650, 450, 100, 100}).addComponent<Button>();
        button->onClick.subscribe(this, 0, [this] { ++clicks; });
    }
    OnScreenStick* stick = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(TwoFingers, ASecondFingerPressesAButtonWhileTheFirstHoldsTheStick) {
    Input::setPointerPosition({150, 150});
    Input::setPointerDown(true);
    world.step();
    // 150 to the right of the start, beyond the movementRange of 100, so the axis stops at 1.
    Input::setPointerPosition({300, 150});
    world.step();
    ASSERT_TRUE(stick->dragging());
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.f);
    Input::setTouch(2, {700, 500}, true);
    // A step between down and up lets the press be seen before the release.
    world.step();
    Input::setTouch(2, {700, 500}, false);
    world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(stick->dragging()) << "the stick is still held";
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.f);
}

TEST_F(TwoFingers, ASecondFingerSteersWhileTheFirstRestsOnAButton) {
    Input::setPointerPosition({700, 500});
    Input::setPointerDown(true);
    world.step();
    Input::setTouch(5, {150, 150}, true);
    world.step();
    // 100 above the start is exactly the full range, giving 1.
    Input::setTouch(5, {150, 250}, true);
    world.step();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.f);
    // Lifting the finger lets the stick go; the first finger's press is untouched.
    Input::setTouch(5, {150, 250}, false);
    world.step();
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.f);
    Input::setPointerDown(false);
    world.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TwoFingers, AFingerThatSlidesOffTheButtonDoesNotClickIt) {
    Input::setTouch(3, {700, 500}, true);
    world.step();
    Input::setTouch(3, {400, 300}, true);
    world.step();
    // Lifted at a point outside both controls; a click needs the release over the button.
    Input::setTouch(3, {400, 300}, false);
    world.step();
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace bs
