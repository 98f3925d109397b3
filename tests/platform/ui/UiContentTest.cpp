/*
 * Loads a scene from JSON content and checks that its widgets carry the expected values, that
 * bound calls arrive at a component, and that a copied hierarchy refers to its own parts. The
 * fixture does the loading, so a test starts with the hierarchy in the world and looks objects up
 * by path. A probe component records incoming messages as strings, so a test can compare names,
 * arguments and order at once. Types are registered and the screen size is set before the load,
 * because the content names the types and the expected pixel values depend on the size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Screen.h"
#include "platform/scene/ContentLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITable.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// The menu's controller as content binds it.
class MenuProbe : public Component {
public:
    bool receiveMessage(std::string_view method, const std::string& argument) override {
        // Method "OnPlay" with argument "level" is stored as "OnPlay(level)". No name is refused,
        // so an unexpected call would show up in the list too.
        calls.push_back(std::string(method) + "(" + argument + ")");
        return true;
    }
    std::vector<std::string> calls;
};

class UiContent : public ::testing::Test {
protected:
    UiContent() {
        registerUiTypes();
        TypeRegistry::instance().add<MenuProbe>("MenuProbe");
        Screen::setSize(800, 600);
        roots = ContentLoader::loadScene(UI_FIXTURE_DIR "/Hud.json");
    }
    // The screen size is static state that outlives the test, so the 800 x 600 set above must not
    // leak into the next one.
    ~UiContent() override { Screen::setSize(1280, 720); }

    test::TestWorld world;
    std::vector<GameObject*> roots;
};

TEST_F(UiContent, EveryWidgetReadsItsFields) {
    ASSERT_EQ(roots.size(), 1u);
    GameObject* canvas = world.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getComponent<Canvas>()->sortingOrder, 2);
    EXPECT_EQ(canvas->getComponent<CanvasScaler>()->uiScaleMode,
              CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_FLOAT_EQ(canvas->getComponent<Canvas>()->scaleFactor(), 2.f);

    GameObject* play = world.find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    // Screen pixels, not canvas units: at the scale factor of 2 checked above, 200 x 80 pixels are
    // 100 x 40 units.
    EXPECT_EQ(play->getComponent<RectTransform>()->screenRect(), UiRect(300, 40, 200, 80));
    EXPECT_EQ(play->getComponent<Image>()->color, (Color{1.f, 128.f / 255.f, 0.f, 1.f}));
    EXPECT_EQ(play->getComponent<Image>()->imageType, Image::ImageType::Sliced);
    const Text* label = world.find("Canvas/Play/Label")->getComponent<Text>();
    EXPECT_EQ(label->text, "[play]");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontStyle, FontStyle::Bold);
    const TweenScale* pop = world.find("Canvas/Play/Label")->getComponent<TweenScale>();
    EXPECT_FALSE(pop->enabled());
    EXPECT_EQ(pop->style, UITweener::Style::PingPong);
    EXPECT_EQ(pop->animationCurve.size(), 3u);
    EXPECT_EQ(pop->to, Vec3(1.2f, 1.2f, 1.f));

    const Slider* health = world.find("Canvas/Health")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(health->value(), 1.f) << "a value out of range is clamped when the slider wakes";
    EXPECT_FLOAT_EQ(world.find("Canvas/Health/Fill")->getComponent<Image>()->fillAmount(), 1.f);
    EXPECT_FALSE(world.find("Canvas/Health")->getComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(world.find("Canvas/Health/Fill")->getComponent<TweenAlpha>()->style, UITweener::Style::Loop);

    const UITable* stars = world.find("Canvas/Stars")->getComponent<UITable>();
    EXPECT_EQ(stars->columns, 3);
    EXPECT_EQ(stars->direction, UITable::Direction::Up);
    EXPECT_EQ(stars->sorting, UITable::Sorting::Alphabetic);

    GameObject* stick = world.find("Canvas/Stick");
    EXPECT_EQ(stick->getComponent<OnScreenStick>()->axesToUse, OnScreenStick::AxisOption::OnlyHorizontal);
    // Compares pointers, so the handle must be that very component and not one with equal values.
    EXPECT_EQ(stick->getComponent<OnScreenStick>()->handle.get(),
              world.find("Canvas/Stick/Knob")->getComponent<RectTransform>());
    EXPECT_FALSE(stick->getComponent<Toggle>()->isOn());
}

TEST_F(UiContent, BoundCallsReachTheirTarget) {
    auto* controller = world.find("Canvas/Controller")->getComponent<MenuProbe>();
    // The label below the button is pressed here and Play itself in the copy test; both expect the
    // same OnPlay(level).
    EXPECT_TRUE(Ui::press("Canvas/Play/Label"));
    world.find("Canvas/Health")->getComponent<Slider>()->setValue(0.5f);
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"OnPlay(level)", "OnVolume(0.5)"}));
}

TEST_F(UiContent, ACopyBindsToItsOwnController) {
    GameObject& copy = instantiate(*roots[0]);
    // The new name gives the copy's objects paths that differ from the original's.
    copy.setName("Copy");
    auto* original = world.find("Canvas/Controller")->getComponent<MenuProbe>();
    auto* own = world.find("Copy/Controller")->getComponent<MenuProbe>();
    ASSERT_NE(own, original);
    // The copy covers the same pixels as the original, whose order is 2, so 3 puts it on top for
    // the press.
    copy.getComponent<Canvas>()->sortingOrder = 3;
    EXPECT_TRUE(Ui::press("Copy/Play"));
    EXPECT_EQ(own->calls, (std::vector<std::string>{"OnPlay(level)"}));
    EXPECT_TRUE(original->calls.empty());
    EXPECT_EQ(world.find("Copy/Health")->getComponent<Slider>()->fillRect.get(),
              world.find("Copy/Health/Fill")->getComponent<RectTransform>());
}

}  // namespace
}  // namespace bs
