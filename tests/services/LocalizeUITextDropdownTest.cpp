/*
 * Checks how LocalizeUIText translates a Dropdown: the component waits on its object until
 * Localizator has a table, rewrites the options and the caption, and then removes itself. The
 * tests build a small object tree, advance the world by frames and look at the texts and at
 * whether the component is still attached. When Localizator::Init is called relative to those
 * frames is what separates waiting from translating.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorConfigFiles.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "services/LocalizeUIText.h"
#include "services/Localizator.h"
#include "support/TestWorld.h"

namespace {

using QuorConfigsParser::QuorBuildParamsInside;
using QuorConfigsParser::QuorConfigFiles;
using QuorConfigsParser::QuorProjectInfoInside;

// A drop-down list with a caption, localized on the shipped files in the language of the device.
class LocalizeDropdownTest : public testing::Test {
protected:
    // Offers English and Russian but leaves out Init, so that a test decides when the table
    // appears.
    void SetUp() override {
        Localizator::Reset();
        QuorConfigFiles::ResetState();
        bs::Application::setIsEditor(false);
        QuorBuildParamsInside::language = QuorProjectInfoInside::availableLanguages = {"EN", "RU"};
        QuorBuildParamsInside::_loaded = QuorProjectInfoInside::_loaded = true;
    }
    void TearDown() override {
        Localizator::Reset();
        QuorConfigFiles::ResetState();
        bs::Application::setIsEditor(false);
    }

    // Plain pointers to objects that belong to the engine; they must not be used after the object
    // is destroyed.
    struct List {
        bs::GameObject* object;
        bs::Dropdown* dropdown;
        bs::Text* caption;
    };
    // Options, caption and switches are set between createHeldGameObject and finishConstruction,
    // so they are in place before the component starts its work. The caption sits on a child
    // object, which leaves the list's own object without a Text.
    List list(bool dropdownOptions, LocalizeUIText::Register reg = LocalizeUIText::Register::none) {
        bs::GameObject& go = world.engine().createHeldGameObject("Choice");
        bs::GameObject& label = world.engine().createGameObject("Label", &go.transform());
        auto& caption = label.addComponent<bs::Text>();
        auto& dropdown = go.addComponent<bs::Dropdown>();
        dropdown.options = {"[play]", "[pause] [menu]"};
        dropdown.captionText = &caption;
        auto& localize = go.addComponent<LocalizeUIText>();
        localize.DropdownOptions = dropdownOptions;
        localize.register_ = reg;
        world.engine().finishConstruction(go);
        return {&go, &dropdown, &caption};
    }

    bs::test::TestWorld world;
};

TEST_F(LocalizeDropdownTest, TranslatesEveryOptionAndTheCaptionOnceTheTableIsLoaded) {
    struct Case {
        const char* language;
        LocalizeUIText::Register reg;
        std::vector<std::string> options;
    };
    // The second option holds two keys, which shows that a whole string is localized and not a
    // single key. The upper case has to work on Cyrillic letters as well as on Latin ones.
    for (const Case& c : {Case{"English", LocalizeUIText::Register::none, {"Play", "Pause Menu"}},
                          Case{"Russian", LocalizeUIText::Register::none, {"Играть", "Пауза Меню"}},
                          Case{"Russian", LocalizeUIText::Register::upper, {"ИГРАТЬ", "ПАУЗА МЕНЮ"}}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(static_cast<int>(c.reg)));
        // Unloads the table left by the previous case; with it still present, the new component
        // would have nothing to wait for.
        Localizator::Reset();
        bs::Application::setSystemLanguage(c.language);
        const List l = list(true, c.reg);
        // Several frames pass without a table, and neither the options nor the component may
        // change.
        world.runFrames(3);
        EXPECT_EQ(l.dropdown->options, (std::vector<std::string>{"[play]", "[pause] [menu]"})) << "waits for the table";
        ASSERT_NE(l.object->getComponent<LocalizeUIText>(), nullptr);
        Localizator::Init();
        // A single step after Init is enough for the waiting component to finish.
        world.step();
        EXPECT_EQ(l.dropdown->options, c.options);
        // The caption text was never set by the test, so it comes from the translated first
        // option.
        EXPECT_EQ(l.caption->text, c.options[0]);
        EXPECT_EQ(l.object->getComponent<LocalizeUIText>(), nullptr) << "translated once, then gone";
        world.engine().destroy(*l.object);
        world.step();
    }
}

TEST_F(LocalizeDropdownTest, WithoutTheSwitchADropdownIsNotTheTarget) {
    // The component then looks for a label on its own object; there is none, so it removes itself and
    // the list keeps its keys.
    Localizator::Init();
    const List l = list(false);
    world.step();
    EXPECT_EQ(l.object->getComponent<LocalizeUIText>(), nullptr);
    EXPECT_EQ(l.dropdown->options[0], "[play]");
}

TEST_F(LocalizeDropdownTest, TheSwitchWithoutADropdownRemovesTheComponent) {
    bs::GameObject& go = world.engine().createHeldGameObject("Lonely");
    // The label is on the same object and holds a valid key, yet with DropdownOptions set it does
    // not serve as a replacement target.
    auto& text = go.addComponent<bs::Text>();
    text.text = "[play]";
    go.addComponent<LocalizeUIText>().DropdownOptions = true;
    world.engine().finishConstruction(go);
    // Init has not been called, so the component gives up for lack of a Dropdown without waiting
    // for a table.
    world.step();
    EXPECT_EQ(go.getComponent<LocalizeUIText>(), nullptr);
    EXPECT_TRUE(text.enabled()) << "a label it does not translate is not hidden";
}

}  // namespace
