/*
 * Drives LocalizeUIText in a test world and checks what a label shows before and after the
 * localization table is loaded. The fixture brings the static state of the localizer and config
 * classes to a known English set-up, and label() builds an object with a text and the component
 * under test. A test then calls Localizator::Init, steps a frame, and looks at the text, its
 * enabled flag and whether the component has removed itself. Calling Init before or after the
 * label is made separates the normal path from the waiting one.
 */
#include "services/LocalizeUIText.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/ui/Text.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorConfigFiles.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "services/Localizator.h"
#include "support/TestWorld.h"

namespace {

using QuorConfigsParser::QuorBuildParamsInside;
using QuorConfigsParser::QuorConfigFiles;
using QuorConfigsParser::QuorProjectInfoInside;

// Runs on the shipped localization files with English as the language of the run.
class LocalizeUITextTest : public testing::Test {
protected:
    void SetUp() override {
        // These classes keep their state in statics, so a table loaded by one test would reach the
        // next without the resets here and in TearDown.
        Localizator::Reset();
        QuorConfigFiles::ResetState();
        bs::Application::setIsEditor(false);
        QuorBuildParamsInside::language = QuorProjectInfoInside::availableLanguages = {"EN", "RU"};
        QuorBuildParamsInside::_loaded = QuorProjectInfoInside::_loaded = true;
        bs::Application::setSystemLanguage("English");
    }
    void TearDown() override {
        Localizator::Reset();
        QuorConfigFiles::ResetState();
        bs::Application::setIsEditor(false);
    }

    struct Label {
        bs::GameObject* object;
        bs::Text* text;
        LocalizeUIText* localize;
    };
    Label label(const std::string& source, LocalizeUIText::Register reg = LocalizeUIText::Register::none) {
        // The object is held until finishConstruction so that the source text and the register are
        // in place when the component starts. On an object that is already live the component acts
        // as soon as it is added, as the "Bare" case further down shows.
        bs::GameObject& go = world.engine().createHeldGameObject("Label");
        auto& text = go.addComponent<bs::Text>();
        text.text = source;
        auto& localize = go.addComponent<LocalizeUIText>();
        localize.register_ = reg;
        world.engine().finishConstruction(go);
        return {&go, &text, &localize};
    }

    bs::test::TestWorld world;
};

TEST_F(LocalizeUITextTest, TranslatesItsLabelOnceAndRemovesItself) {
    Localizator::Init();
    const Label l = label("[play] / [menu]");
    EXPECT_FALSE(l.text->enabled()) << "the label stays hidden until it is translated";
    world.step();
    EXPECT_EQ(l.text->text, "Play / Menu");
    EXPECT_TRUE(l.text->enabled());
    EXPECT_EQ(l.object->getComponent<LocalizeUIText>(), nullptr);
    // Translating again would show the not-found message for "Play": the text stays as it is.
    world.runFrames(3);
    EXPECT_EQ(l.text->text, "Play / Menu");
}

TEST_F(LocalizeUITextTest, WaitsForTheTableOnADevice) {
    const Label l = label("[pause]");
    // Without a table the component neither translates nor gives up: it keeps the text hidden and
    // stays on the object, so the first frame after Init can finish the job.
    world.runFrames(5);
    EXPECT_EQ(l.text->text, "[pause]");
    EXPECT_FALSE(l.text->enabled());
    ASSERT_NE(l.object->getComponent<LocalizeUIText>(), nullptr);
    Localizator::Init();
    world.step();
    EXPECT_EQ(l.text->text, "Pause");
    EXPECT_TRUE(l.text->enabled());
    EXPECT_EQ(l.object->getComponent<LocalizeUIText>(), nullptr);
}

TEST_F(LocalizeUITextTest, InTheEditorItLoadsTheTableItself) {
    bs::Application::setIsEditor(true);
    const Label l = label("[restart]");
    world.step();
    EXPECT_TRUE(Localizator::IsInited);
    EXPECT_EQ(l.text->text, "Restart");
}

TEST_F(LocalizeUITextTest, RegisterChangesTheCase) {
    Localizator::Init();
    struct Case {
        LocalizeUIText::Register reg;
        const char* source;
        const char* shown;
    };
    std::vector<std::pair<Label, const char*>> labels;
    // The case is changed after the bracketed keys are replaced and covers the whole text, so the
    // literal "NOW" outside the brackets becomes "now" as well.
    for (const Case& c : {Case{LocalizeUIText::Register::none, "[level_complete]", "Level complete"},
                          Case{LocalizeUIText::Register::upper, "[level_complete]", "LEVEL COMPLETE"},
                          Case{LocalizeUIText::Register::lower, "[get_x3] NOW", "get x3 now"},
                          Case{LocalizeUIText::Register::title, "[no_internet]", "No internet connection"}})
        labels.emplace_back(label(c.source, c.reg), c.shown);
    world.step();
    for (const auto& [l, shown] : labels) EXPECT_EQ(l.text->text, shown);

    // title raises the first letter and lowers the rest, across words: "NEW GAME" gives "New
    // game", not "New Game".
    EXPECT_EQ(LocalizeUIText::Format("NEW GAME", LocalizeUIText::Register::title), "New game");
    EXPECT_EQ(LocalizeUIText::Format("", LocalizeUIText::Register::title), "");
    EXPECT_EQ(LocalizeUIText::Format("Новая Игра", LocalizeUIText::Register::upper), "НОВАЯ ИГРА");
}

TEST_F(LocalizeUITextTest, WithoutALabelItRemovesItself) {
    bs::GameObject& go = world.create("Bare");
    go.addComponent<LocalizeUIText>();
    EXPECT_EQ(go.getComponent<LocalizeUIText>(), nullptr);

    Localizator::Init();
    const Label l = label("[play]");
    // Here the text is lost after construction, so the component finds out on its next frame; on
    // the bare object above it was gone before any frame ran.
    world.engine().destroy(*l.text);
    world.step();
    EXPECT_EQ(l.object->getComponent<LocalizeUIText>(), nullptr);
}

TEST_F(LocalizeUITextTest, RussianRun) {
    bs::Application::setSystemLanguage("Russian");
    Localizator::Init();
    const Label l = label("[victory] [take]", LocalizeUIText::Register::upper);
    world.step();
    EXPECT_EQ(l.text->text, "ПОБЕДА! ЗАБРАТЬ");
}

}  // namespace
