/*
 * Checks when a button click counts and what a click then runs. The fixture puts one button on a
 * canvas and counts its clicks; the tests drive it with pointer input, stepping the world so that
 * the input is processed, or with Ui::press. A table of cases changes the scene or the gesture and
 * gives the expected number of clicks. The remaining tests cover the calls bound by content,
 * pressing by name, and a handler that destroys its own button.
 */
#include "platform/ui/Button.h"

#include <functional>
#include <string>

#include "UiScene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

const UiRect kButtonRect{100, 100, 200, 80};
// The middle of the button: 100 + 200 / 2 and 100 + 80 / 2.
const Vec2 kCentre{200, 140};
const Vec2 kOutside{600, 500};

class ButtonScene : public test::UiScene {
public:
    ButtonScene() {
        buttonObject = &imageElement("Play", kButtonRect);
        button = &buttonObject->addComponent<Button>();
        button->onClick.subscribe(this, 0, [this] { ++clicks; });
    }

    // Holds the pointer down and runs one step. The button stays held until releaseAt(), so a test
    // can change the scene in between.
    void pressAt(Vec2 p) {
        Input::setPointerPosition(p);
        Input::setPointerDown(true);
        world.step();
    }
    void releaseAt(Vec2 p) {
        Input::setPointerPosition(p);
        Input::setPointerDown(false);
        world.step();
    }
    // Covers the whole 800 by 600 area, including the button. With no parent given, it is created
    // after the button and so lies above it.
    GameObject& cover(GameObject* parent = nullptr) {
        return imageElement("Backdrop", {0, 0, 800, 600}, parent);
    }

    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// A scene change, an optional gesture and the clicks expected. A null act stands for a plain click
// at the centre.
struct ClickCase {
    const char* name;
    std::function<void(ButtonScene&)> arrange;
    std::function<void(ButtonScene&)> act;
    int clicks;
};

// The framework finds this by argument lookup and prints the case name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

// ButtonScene is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second test base class.
class Clicks : public ButtonScene, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, ReachTheButtonOnlyWhenAPlayerCould) {
    GetParam().arrange(*this);
    if (GetParam().act)
        GetParam().act(*this);
    else
        click(kCentre);
    EXPECT_EQ(clicks, GetParam().clicks);
    // The test helper goes through the same hit test, so it agrees with the pointer.
    if (!GetParam().act) {
        // The pointer click above may already have counted, so only the difference is compared.
        const int before = clicks;
        // Cases with a null act expect 0 or 1 clicks, so comparing with 1 gives the expected
        // return value. A blocked button must make Ui::press return false.
        EXPECT_EQ(Ui::press(*buttonObject), GetParam().clicks == 1);
        EXPECT_EQ(clicks - before, GetParam().clicks);
    }
}

// A click needs the button to be enabled, interactable and the first thing hit at the pointer. It
// also needs an enabled graphic on the object, because a button without one cannot be hit at all.
const ClickCase kClickCases[] = {
    {"PressAndReleaseOverIt", [](ButtonScene&) {}, nullptr, 1},
    {"NotInteractable", [](ButtonScene& s) { s.button->interactable = false; }, nullptr, 0},
    {"InAGroupThatForbidsInteraction",
     [](ButtonScene& s) { s.canvasObject->addComponent<CanvasGroup>().interactable = false; }, nullptr, 0},
    {"CoveredByABackdrop", [](ButtonScene& s) { s.cover(); }, nullptr, 0},
    {"CoverThatIsNotARaycastTarget",
     [](ButtonScene& s) { s.cover().getComponent<Image>()->raycastTarget = false; }, nullptr, 1},
    {"CoverInAGroupThatLetsRaycastsThrough",
     [](ButtonScene& s) {
         // The setting on the holder reaches the image below it, so the image no longer stops the
         // pointer.
         GameObject& holder = s.element("Overlay", {0, 0, 800, 600});
         holder.addComponent<CanvasGroup>().blocksRaycasts = false;
         s.cover(&holder);
     },
     nullptr, 1},
    {"CoverWhoseGroupIgnoresAnOuterGroupThatLetsThrough",
     [](ButtonScene& s) {
         GameObject& holder = s.element("Overlay", {0, 0, 800, 600});
         holder.addComponent<CanvasGroup>().blocksRaycasts = false;
         GameObject& c = s.cover(&holder);
         // Cuts the image off from the holder's setting. Its own group blocks raycasts by default,
         // so the button is covered again.
         c.addComponent<CanvasGroup>().ignoreParentGroups = true;
     },
     nullptr, 0},
    {"ButtonInAGroupThatLetsRaycastsThrough",
     [](ButtonScene& s) { s.buttonObject->addComponent<CanvasGroup>().blocksRaycasts = false; }, nullptr, 0},
    {"ButtonBehindAHigherCanvas",
     [](ButtonScene& s) {
         GameObject& top = s.world.create("Top");
         // Order 1 places this canvas above the one that holds the button.
         top.addComponent<Canvas>().sortingOrder = 1;
         s.imageElement("Panel", {0, 0, 800, 600}, &top);
     },
     nullptr, 0},
    {"ButtonCanvasSortedAboveTheOther",
     [](ButtonScene& s) {
         GameObject& other = s.world.create("Other");
         // Created after the button's canvas but sorted below it, so sorting order decides here,
         // not creation order.
         other.addComponent<Canvas>().sortingOrder = -1;
         s.imageElement("Panel", {0, 0, 800, 600}, &other);
     },
     nullptr, 1},
    {"LabelOverTheButtonPassesTheClickUp",
     [](ButtonScene& s) {
         // The label is hit first, but it has no click handling of its own, so the click goes to
         // the button that is its parent.
         GameObject& label = s.element("Label", kButtonRect, s.buttonObject);
         label.addComponent<Text>().text = "Play";
     },
     nullptr, 1},
    {"ButtonWithoutAGraphicCannotBeHit",
     [](ButtonScene& s) { s.world.engine().destroy(*s.buttonObject->getComponent<Image>()); }, nullptr, 0},
    {"DisabledImage", [](ButtonScene& s) { s.buttonObject->getComponent<Image>()->setEnabled(false); },
     nullptr, 0},
    {"HiddenButton", [](ButtonScene& s) { s.buttonObject->setActive(false); }, nullptr, 0},
    {"DisabledButtonComponent", [](ButtonScene& s) { s.button->setEnabled(false); }, nullptr, 0},
    {"ReleasedAwayFromIt", [](ButtonScene&) {},
     [](ButtonScene& s) {
         // Press and release must both land on the button; the next case tests the opposite order.
         s.pressAt(kCentre);
         s.releaseAt(kOutside);
     },
     0},
    {"PressedElsewhereReleasedOverIt", [](ButtonScene&) {},
     [](ButtonScene& s) {
         s.pressAt(kOutside);
         s.releaseAt(kCentre);
     },
     0},
    {"DraggedOffAndBackBeforeRelease", [](ButtonScene&) {},
     [](ButtonScene& s) {
         s.pressAt(kCentre);
         Input::setPointerPosition(kOutside);
         // This step lets the button see the pointer outside while it is held. Coming back before
         // the release still counts, even at a different point, here (210, 140).
         s.world.step();
         s.releaseAt(kCentre + Vec2(10, 0));
     },
     1},
    {"TapWithinOneFrame", [](ButtonScene&) {},
     [](ButtonScene& s) {
         Input::setPointerPosition(kCentre);
         // Down and up both arrive before the step. Looking only at the pointer's state during the
         // step would show it up and miss the tap.
         Input::setPointerDown(true);
         Input::setPointerDown(false);
         s.world.step();
     },
     1},
    {"TwoQuickTapsClickTwice", [](ButtonScene&) {},
     [](ButtonScene& s) {
         s.pressAt(kCentre);
         // The pointer is down both before and after these two calls, so the state alone shows no
         // change. Both changes must be kept for the first tap to end and the second to begin.
         Input::setPointerDown(false);
         Input::setPointerDown(true);
         s.world.step();
         s.releaseAt(kCentre);
     },
     2},
    {"BecameNonInteractableWhileHeld", [](ButtonScene&) {},
     [](ButtonScene& s) {
         s.pressAt(kCentre);
         // The flag must be checked at release as well, not only when the press began.
         s.button->interactable = false;
         s.releaseAt(kCentre);
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Button, Clicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Receives the messages that content binds to controls.
class MessageLog : public Component {
public:
    bool receiveMessage(std::string_view method, const std::string& argument) override {
        // Returning false tells the sender that this component does not know the method, which
        // leads to the "no receiver" report.
        if (method != "OnPlay" && method != "OnSettings") return false;
        calls.push_back(std::string(method) + "(" + argument + ")");
        return true;
    }
    std::vector<std::string> calls;
};

TEST_F(ButtonScene, BoundCallsRunBeforeCodeHandlersAndUnknownOnesAreReported) {
    GameObject& controller = world.create("Controller");
    auto& log = controller.addComponent<MessageLog>();
    // The three lists belong together by index, and arguments may be shorter. Entry 0 calls
    // OnSettings with "true", entry 1 names a method that the controller lacks, and entry 2 has an
    // empty target.
    button->onClickCalls.targets = {Ref<GameObject>(&controller), Ref<GameObject>(&controller), {}};
    button->onClickCalls.methods = {"OnSettings", "OnMissing", "OnPlay"};
    button->onClickCalls.arguments = {"true"};
    button->onClick.subscribe(this, 1, [&] { log.calls.push_back("code"); });
    // Has to exist before the press in order to catch the reports.
    test::LogCapture capture;
    ASSERT_TRUE(Ui::press(*buttonObject));
    // The two failed entries do not stop the press: the handler added in code still runs, after
    // the bound call.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"OnSettings(true)", "code"}));
    EXPECT_TRUE(capture.contains("OnMissing has no receiver on Controller"));
    EXPECT_TRUE(capture.contains("the target of OnPlay is missing"));
}

TEST_F(ButtonScene, PressByNameFindsActiveObjectsOnly) {
    // Both a path from the canvas and the bare object name are accepted. These two presses make up
    // the 2 clicks checked at the end.
    EXPECT_TRUE(Ui::press("Canvas/Play"));
    EXPECT_TRUE(Ui::press("Play"));
    buttonObject->setActive(false);
    test::LogCapture capture;
    EXPECT_FALSE(Ui::press("Play"));
    EXPECT_TRUE(capture.contains("no active object named Play"));
    EXPECT_EQ(clicks, 2);
}

// The object is destroyed while its own click is still being delivered, so delivery must not use
// the button afterwards. The second click finds nothing at that point, and the count stays at 1.
TEST_F(ButtonScene, AHandlerDestroyedByItsOwnClickIsNotTouchedAgain) {
    button->onClick.subscribe(this, 2, [this] { world.engine().destroy(*buttonObject); });
    click(kCentre);
    click(kCentre);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace bs
