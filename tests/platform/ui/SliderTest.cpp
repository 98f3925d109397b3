/*
 * Checks how a slider limits its value, reports changes, places its fill and handle, and follows
 * the pointer. A table of cases covers the range arithmetic on a bare slider, while SliderScene
 * adds a listener that records each notified value in changes. Values arrive through setValue() or
 * through Input followed by world.step(), and the tests compare both the stored value and the
 * recorded list.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

// The range, the rounding flag and set are inputs; value and normalized are what the slider must
// report afterwards.
struct ClampCase {
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float set;
    float value;
    float normalized;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

class SliderClamp : public test::UiScene, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamp, KeepsTheValueInRange) {
    const ClampCase& c = GetParam();
    auto& s = imageElement("Slider", {0, 0, 100, 10}).addComponent<Slider>();
    // The range and rounding are in place before setValue(), which limits the value against them.
    s.minValue = c.minValue;
    s.maxValue = c.maxValue;
    s.wholeNumbers = c.wholeNumbers;
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-5f);
}

// The share is (value - min) / (max - min): 12.5 in 10..20 gives 0.25, and 12.6 rounds to 13,
// giving 0.3. An empty range has no width to divide by and reports 0; the reversed one settles on
// minValue.
const ClampCase kClampCases[] = {
    {"InsideTheRange", 0, 1, false, 0.75f, 0.75f, 0.75f},
    {"AboveTheTop", 0, 1, false, 1.5f, 1.f, 1.f},
    {"NegativeHealthShowsEmpty", 0, 1, false, -0.25f, 0.f, 0.f},
    {"OwnRange", 10, 20, false, 12.5f, 12.5f, 0.25f},
    {"WholeNumbersRound", 10, 20, true, 12.6f, 13.f, 0.3f},
    {"EmptyRange", 5, 5, false, 7.f, 5.f, 0.f},
    {"ReversedRange", 1, 0, false, 2.f, 1.f, 0.f},
    {"NotANumberIsTheBottom", 0, 1, false, std::nanf(""), 0.f, 0.f},
};

INSTANTIATE_TEST_SUITE_P(Slider, SliderClamp, ::testing::ValuesIn(kClampCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SliderScene : public test::UiScene {
public:
    SliderScene() {
        sliderObject = &imageElement("Slider", {100, 100, 200, 20});
        slider = &sliderObject->addComponent<Slider>();
        slider->onValueChanged.subscribe(this, 0, [this](float v) { changes.push_back(v); });
    }
    GameObject* sliderObject = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderScene, NotifiesOnlyWhenTheValueChanges) {
    // From 0, 0.5 is reported and its repeat is not. 2 is limited to 1 and reported; 3 is limited
    // to 1 again, which is no change.
    slider->setValue(0.5f);
    slider->setValue(0.5f);
    slider->setValue(2.f);
    slider->setValue(3.f);
    slider->setValueWithoutNotify(0.25f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST_F(SliderScene, FillAndHandleFollowTheShare) {
    GameObject& fill = element("Fill", {100, 100, 200, 20}, sliderObject);
    GameObject& handle = element("Handle", {100, 100, 10, 20}, sliderObject);
    slider->fillRect = fill.getComponent<RectTransform>();
    slider->handleRect = handle.getComponent<RectTransform>();
    slider->setValue(0.4f);
    // The fill stretches from the start of the track to the share, while the handle has both x
    // anchors on the share itself.
    EXPECT_EQ(fill.getComponent<RectTransform>()->anchorMin, Vec2(0.f, 0.f));
    EXPECT_EQ(fill.getComponent<RectTransform>()->anchorMax, Vec2(0.4f, 1.f));
    EXPECT_EQ(handle.getComponent<RectTransform>()->anchorMin, Vec2(0.4f, 0.f));
    EXPECT_EQ(handle.getComponent<RectTransform>()->anchorMax, Vec2(0.4f, 1.f));

    slider->direction = Slider::Direction::RightToLeft;
    // The new direction reaches the anchors with this call. The fill now grows from the right, so
    // 0.25 spans 1 - 0.25 = 0.75 to 1.
    slider->setValue(0.25f);
    EXPECT_EQ(fill.getComponent<RectTransform>()->anchorMin, Vec2(0.75f, 0.f));
    EXPECT_EQ(fill.getComponent<RectTransform>()->anchorMax, Vec2(1.f, 1.f));

    auto& image = fill.addComponent<Image>();
    image.imageType = Image::ImageType::Filled;
    // With a Filled image the share goes into fillAmount, and the anchors open up to the whole
    // track.
    slider->setValue(0.75f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    EXPECT_EQ(fill.getComponent<RectTransform>()->anchorMax, Vec2(1.f, 1.f))
        << "a filled image spans the track";
}

TEST_F(SliderScene, PressAndDragSetTheValueUnderThePointer) {
    // The track runs from x 100 to 300, so 150 gives 50 / 200 = 0.25 and 250 gives 0.75. At 900
    // the share is limited to 1.
    Input::setPointerPosition({150, 110});
    Input::setPointerDown(true);
    world.step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Input::setPointerPosition({250, 300});
    world.step();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "dragging off the track keeps the slider";
    Input::setPointerPosition({900, 110});
    world.step();
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    Input::setPointerDown(false);
    world.step();
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.f}));
}

TEST_F(SliderScene, IgnoresThePointerWhenNotInteractable) {
    slider->interactable = false;
    // On an interactable slider this spot would mean 0.75.
    click({250, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_TRUE(changes.empty());
}

// Notes the values bound calls deliver.
class VolumeLog : public Component {
public:
    // Returns false for other method names, so just the bound one is recorded.
    bool receiveMessage(std::string_view method, const std::string& argument) override {
        if (method != "OnValueChanged") return false;
        values.push_back(argument);
        return true;
    }
    std::vector<std::string> values;
};

TEST_F(SliderScene, BoundCallsReceiveTheValueAsText) {
    GameObject& target = world.create("Audio");
    auto& log = target.addComponent<VolumeLog>();
    slider->onValueChangedCalls.targets = {Ref<GameObject>(&target)};
    slider->onValueChangedCalls.methods = {"OnValueChanged"};
    slider->setValue(0.75f);
    slider->setValue(0.1f);
    // The text is the short form: 0.1f arrives as "0.1", without the digits of its binary
    // rounding.
    EXPECT_EQ(log.values, (std::vector<std::string>{"0.75", "0.1"}));
}

}  // namespace
}  // namespace bs
