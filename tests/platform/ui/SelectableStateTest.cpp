/*
 * Drives a button with a simulated pointer and checks the state it reports and how that state
 * changes its image. StateScene builds the button, pointerAt() feeds the global Input and runs one
 * frame, and the parameterised test compares the outcome with a table of cases. The fixture tests
 * then read drawColor() and stateSprite() to see the state reach the picture. Pointer input takes
 * effect in world.step(), so a gesture needs one pointerAt() call per phase.
 */
#include "platform/ui/Selectable.h"

#include <functional>

#include "UiScene.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bs {
namespace {

// Spans x 100 to 300 and y 100 to 180, so kOver is its centre and kAway lies well outside.
const UiRect kRect{100, 100, 200, 80};
const Vec2 kOver{200, 140};
const Vec2 kAway{600, 500};

class StateScene : public test::UiScene {
public:
    StateScene() {
        go = &imageElement("Play", kRect);
        face = go->getComponent<Image>();
        face->color = {1.f, 0.5f, 0.25f, 1.f};
        // No targetGraphic is set, yet the tests see the face tinted: the button falls back to the
        // image on its own object.
        button = &go->addComponent<Button>();
    }
    void pointerAt(Vec2 p, bool down) {
        Input::setPointerPosition(p);
        Input::setPointerDown(down);
        world.step();
    }
    GameObject* go = nullptr;
    Image* face = nullptr;
    Button* button = nullptr;
};

struct StateCase {
    const char* name;
    std::function<void(StateScene&)> act;
    Selectable::State state;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class States : public StateScene, public ::testing::WithParamInterface<StateCase> {};

TEST_P(States, FollowThePointerAndTheSwitches) {
    // Begins with a frame where the pointer is up and outside, so a press made by act() counts as
    // a new one.
    pointerAt(kAway, false);
    GetParam().act(*this);
    EXPECT_EQ(button->currentState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, States,
    ::testing::Values(
        StateCase{"idle", [](StateScene&) {}, Selectable::State::Normal},
        StateCase{"hovered", [](StateScene& s) { s.pointerAt(kOver, false); }, Selectable::State::Highlighted},
        StateCase{"held over it", [](StateScene& s) { s.pointerAt(kOver, true); }, Selectable::State::Pressed},
        // Dragged off while held, the press is kept but the button no longer looks pressed.
        StateCase{"held and dragged away",
                  [](StateScene& s) {
                      s.pointerAt(kOver, true);
                      s.pointerAt(kAway, true);
                  },
                  Selectable::State::Normal},
        StateCase{"released", [](StateScene& s) {
                      s.pointerAt(kOver, true);
                      s.pointerAt(kAway, false);
                  },
                  Selectable::State::Normal},
        // Another control's press does not light this one up while passing over it.
        StateCase{"hovered during another press",
                  [](StateScene& s) {
                      // The press begins outside and the next frame carries it in still held.
                      // Where the press began decides between Normal and Pressed.
                      s.pointerAt(kAway, true);
                      s.pointerAt(kOver, true);
                  },
                  Selectable::State::Normal},
        StateCase{"not interactable", [](StateScene& s) {
                      s.button->interactable = false;
                      s.pointerAt(kOver, true);
                  },
                  Selectable::State::Disabled},
        StateCase{"group forbids interaction",
                  [](StateScene& s) {
                      // The group sits on the canvas while the button's own flag stays true, so
                      // Disabled has to come from above.
                      s.canvasObject->addComponent<CanvasGroup>().interactable = false;
                      s.pointerAt(kOver, false);
                  },
                  Selectable::State::Disabled}),
    [](const auto& info) {
        // GoogleTest allows letters, digits and underscores in these names, so "held over it"
        // becomes held_over_it.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(StateScene, ColourTintMultipliesTheTargetsColour) {
    pointerAt(kAway, false);
    const Color normal = face->drawColor();
    EXPECT_FLOAT_EQ(normal.r, 1.f);
    EXPECT_FLOAT_EQ(normal.g, 0.5f);
    pointerAt(kOver, true);
    const Color pressed = face->drawColor();
    // The pressed tint scales the face's colour: red 1 x 0.78 = 0.78, green 0.5 x 0.78 = 0.39.
    EXPECT_NEAR(pressed.r, 0.78f, 1e-5f);
    EXPECT_NEAR(pressed.g, 0.39f, 1e-5f);
    button->interactable = false;
    // Read without another world step, so the colour follows the interactable flag directly.
    const Color disabled = face->drawColor();
    EXPECT_NEAR(disabled.a, 0.5f, 1e-5f);
    // A label on the button is not its target: it keeps its colour.
    GameObject& label = element("Label", kRect, go);
    Text& text = label.addComponent<Text>();
    text.color = {1.f, 1.f, 1.f, 1.f};
    EXPECT_FLOAT_EQ(text.drawColor().r, 1.f);
    // Without a transition nothing is tinted.
    button->interactable = true;
    // The pointer is still held over the button, so a red of 1 below shows that the pressed tint
    // is really off.
    button->transition = Selectable::Transition::None;
    EXPECT_FLOAT_EQ(face->drawColor().r, 1.f);
}

TEST_F(StateScene, ATargetGraphicBelowTheButtonIsTheOneTinted) {
    GameObject& icon = imageElement("Icon", kRect, go);
    Image* iconImage = icon.getComponent<Image>();
    button->targetGraphic = iconImage;
    pointerAt(kOver, true);
    EXPECT_NEAR(iconImage->drawColor().r, 0.78f, 1e-5f);
    EXPECT_FLOAT_EQ(face->drawColor().r, 1.f);
}

TEST_F(StateScene, SpriteSwapNamesTheStatesSpriteAndKeepsTheOwnOneWhenEmpty) {
    button->transition = Selectable::Transition::SpriteSwap;
    button->pressedSprite = "ButtonOrangePressed";
    pointerAt(kOver, false);
    EXPECT_EQ(button->stateSprite(), "") << "no highlighted sprite given: the image's own";
    pointerAt(kOver, true);
    EXPECT_EQ(button->stateSprite(), "ButtonOrangePressed");
    // Sprite swap does not tint.
    EXPECT_FLOAT_EQ(face->drawColor().r, 1.f);
}

TEST_F(StateScene, MaterialAndGroupAlphaMultiplyIntoTheDrawnColour) {
    pointerAt(kAway, false);
    face->material().color = {0.5f, 1.f, 1.f, 0.5f};
    canvasObject->addComponent<CanvasGroup>().alpha = 0.5f;
    const Color c = face->drawColor();
    // Red is 1 x 0.5. Alpha is 1 x 0.5 from the material x 0.5 from the group = 0.25.
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    face->color.r = std::nanf("");
    EXPECT_FLOAT_EQ(face->drawColor().r, 0.f) << "a broken colour draws nothing rather than garbage";
}

}  // namespace
}  // namespace bs
