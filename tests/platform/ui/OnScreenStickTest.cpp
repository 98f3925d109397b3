/*
 * Checks that dragging an on-screen stick writes its offset into the "Horizontal" and "Vertical"
 * input axes and moves the knob to match. The fixture places a stick with a knob on the test
 * canvas, and the tests hold the pointer, step the world and read the axes back. Steering lasts
 * from a press on the stick until release or deactivation.
 */
#include "platform/ui/OnScreenStick.h"

#include <string>

#include "UiScene.h"
#include "platform/ui/CanvasScaler.h"

namespace bs {
namespace {

// Centre of the stick's rectangle: 100 + 100 / 2 on both axes.
const Vec2 kCentre{150, 150};

class StickScene : public test::UiScene {
public:
    StickScene() {
        stickObject = &imageElement("Stick", {100, 100, 100, 100});
        knob = element("Knob", {140, 140, 20, 20}, stickObject).getComponent<RectTransform>();
        // With both anchors in the stick's middle, anchoredPosition is the knob's displacement
        // from rest and can be compared directly with the axes.
        knob->anchorMin = knob->anchorMax = Vec2(0.5f);
        knob->anchoredPosition = Vec2(0.f);
        stick = &stickObject->addComponent<OnScreenStick>();
        stick->handle = knob;
    }
    void holdAt(Vec2 p) {
        Input::setPointerPosition(p);
        Input::setPointerDown(true);
        world.step();
    }
    Vec2 axes() const { return {Input::getAxis("Horizontal"), Input::getAxis("Vertical")}; }

    GameObject* stickObject = nullptr;
    RectTransform* knob = nullptr;
    OnScreenStick* stick = nullptr;
};

struct StickCase {
    const char* name;
    OnScreenStick::AxisOption option;
    float canvasScale;
    Vec2 offset;  // pixels from the stick's centre
    Vec2 axes;
};

void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

class StickAxes : public StickScene, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickAxes, WriteTheOffsetIntoTheAxes) {
    const StickCase& c = GetParam();
    if (c.canvasScale != 1.f) {
        auto& s = canvasObject->addComponent<CanvasScaler>();
        s.scaleFactor = c.canvasScale;
    }
    stick->axesToUse = c.option;
    // Read after the scaler is added, since a canvas scale moves and enlarges the stick on screen.
    const Vec2 centre = stickObject->getComponent<RectTransform>()->screenRect().center();
    // The press has to land on the stick before the pointer moves, because some offsets lie
    // outside it and would not start a drag.
    holdAt(centre);
    Input::setPointerPosition(centre + c.offset);
    world.step();
    EXPECT_NEAR(axes().x, c.axes.x, 1e-4f);
    EXPECT_NEAR(axes().y, c.axes.y, 1e-4f);
    EXPECT_NEAR(knob->anchoredPosition.x, c.axes.x * stick->movementRange, 1e-3f);
    EXPECT_NEAR(knob->anchoredPosition.y, c.axes.y * stick->movementRange, 1e-3f);
}

using Option = OnScreenStick::AxisOption;
// The numbers follow from a range of 100 canvas units: 50 pixels give 0.5. The offset {300, 400}
// is 500 long and is cut back to the circle as {0.6, 0.8}, keeping its direction. At a canvas
// scale of 2, 100 pixels are only 50 units, hence 0.5.
const StickCase kStickCases[] = {
    {"HalfRight", Option::Both, 1.f, {50, 0}, {0.5f, 0.f}},
    {"FullDown", Option::Both, 1.f, {0, -100}, {0.f, -1.f}},
    {"BeyondTheRangeStaysOnTheCircle", Option::Both, 1.f, {300, 400}, {0.6f, 0.8f}},
    {"OnlyHorizontalIgnoresHeight", Option::OnlyHorizontal, 1.f, {30, 80}, {0.3f, 0.f}},
    {"OnlyVerticalIgnoresWidth", Option::OnlyVertical, 1.f, {-70, -20}, {0.f, -0.2f}},
    {"RangeIsInCanvasUnits", Option::Both, 2.f, {100, 0}, {0.5f, 0.f}},
};

INSTANTIATE_TEST_SUITE_P(OnScreenStick, StickAxes, ::testing::ValuesIn(kStickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StickScene, ReleasingRecentresAndStopsSteering) {
    holdAt(kCentre + Vec2(0, 40));
    EXPECT_NEAR(axes().y, 0.4f, 1e-4f) << "the press itself steers";
    Input::setPointerPosition({700, 150});
    world.step();
    EXPECT_NEAR(axes().x, 1.f, 1e-4f) << "the drag keeps steering outside the stick";
    Input::setPointerDown(false);
    world.step();
    EXPECT_EQ(axes(), Vec2(0.f));
    EXPECT_EQ(knob->anchoredPosition, Vec2(0.f));
    EXPECT_FALSE(stick->dragging());
}

TEST_F(StickScene, SwitchedOffWhileHeldStopsSteering) {
    holdAt(kCentre + Vec2(-40, 0));
    ASSERT_NEAR(axes().x, -0.4f, 1e-4f);
    stickObject->setActive(false);
    // Checked before the next step as well as after it: deactivation itself must clear the axes.
    EXPECT_EQ(axes(), Vec2(0.f));
    world.step();
    EXPECT_EQ(axes(), Vec2(0.f));
}

// Dragging matters here too: a press that began off the stick must not be picked up later.
TEST_F(StickScene, APressElsewhereDoesNotSteer) {
    holdAt({600, 500});
    Input::setPointerPosition({650, 500});
    world.step();
    EXPECT_EQ(axes(), Vec2(0.f));
}

TEST_F(StickScene, KeyboardStillSteersWhileTheStickRests) {
    // A stick at rest must not overwrite the keyboard's axis with its own zero.
    Input::setKey(KeyCode::RightArrow, true);
    world.runFrames(30);
    EXPECT_NEAR(axes().x, 1.f, 1e-4f);
}

}  // namespace
}  // namespace bs
