/*
 * Checks which control reacts when the back action is triggered. A button takes part only if its
 * object carries a BackButton component, and pressTopmost() presses the uppermost of these that a
 * player could press. An open dropdown list is closed first and uses up that call. The fixture's
 * buttons record their names when clicked, so a test sees both which button was pressed and that
 * no other one was.
 */
#include "platform/ui/BackButton.h"

#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"

namespace bs {
namespace {

class BackScene : public test::UiScene {
public:
    // Adds a clickable image that logs its name. The button is not marked for the back action;
    // tests add BackButton themselves when they need it.
    Button& button(const std::string& name, UiRect r, GameObject* parent = nullptr) {
        Button& b = imageElement(name, r, parent).addComponent<Button>();
        // The number passed here grows with each button, because order gains an entry per call and
        // pressed is never shortened here. The first button gets 1 and the second 2, so no two
        // subscriptions of this fixture share a number.
        b.onClick.subscribe(this, static_cast<int>(pressed.size() + order.size() + 1), [this, name] { pressed.push_back(name); });
        order.push_back(name);
        return b;
    }
    std::vector<std::string> pressed;
    std::vector<std::string> order;
};

TEST_F(BackScene, TheTopmostMarkedButtonIsPressed) {
    button("PanelClose", {100, 100, 50, 50}).gameObject().addComponent<BackButton>();
    GameObject& popup = imageElement("Popup", {300, 300, 300, 200});
    // Created later and inside the popup, this button lies above PanelClose, so one call presses
    // it alone.
    button("PopupClose", {320, 320, 50, 50}, &popup).gameObject().addComponent<BackButton>();
    EXPECT_TRUE(BackButton::pressTopmost());
    EXPECT_EQ(pressed, std::vector<std::string>{"PopupClose"});
}

// Both later buttons are marked but blocked, one by the image on top of it and one by its
// interactable flag. The search must go on to Lower instead of stopping at the first marked
// button.
TEST_F(BackScene, ButtonsThatCannotBePressedAreSkipped) {
    button("Lower", {100, 100, 50, 50}).gameObject().addComponent<BackButton>();
    Button& covered = button("Covered", {400, 400, 50, 50});
    covered.gameObject().addComponent<BackButton>();
    // A backdrop over the second one takes its press.
    imageElement("Backdrop", {380, 380, 100, 100});
    Button& off = button("Off", {600, 100, 50, 50});
    off.gameObject().addComponent<BackButton>();
    off.interactable = false;
    EXPECT_TRUE(BackButton::pressTopmost());
    EXPECT_EQ(pressed, std::vector<std::string>{"Lower"});
}

TEST_F(BackScene, AnOpenDropdownListClosesBeforeAnyPanel) {
    button("PanelClose", {100, 100, 50, 50}).gameObject().addComponent<BackButton>();
    Dropdown& d = imageElement("Choice", {300, 300, 200, 50}).addComponent<Dropdown>();
    d.options = {"a", "b"};
    d.show();
    ASSERT_TRUE(d.isExpanded());
    // Returns true although no button was pressed, because closing the list counts as handling the
    // action. Only the second call reaches the panel.
    EXPECT_TRUE(BackButton::pressTopmost());
    EXPECT_FALSE(d.isExpanded());
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(BackButton::pressTopmost());
    EXPECT_EQ(pressed, std::vector<std::string>{"PanelClose"});
}

// Play is active but not marked, and Hidden is marked but inactive, so neither qualifies and the
// result is false.
TEST_F(BackScene, NothingMarkedPressesNothing) {
    button("Play", {100, 100, 50, 50});
    Button& hidden = button("Hidden", {300, 100, 50, 50});
    hidden.gameObject().addComponent<BackButton>();
    hidden.gameObject().setActive(false);
    EXPECT_FALSE(BackButton::pressTopmost());
    EXPECT_TRUE(pressed.empty());
}

TEST_F(BackScene, AButtonIsFoundByTheTypeNameOfAComponentOnIt) {
    // BackButton itself stands in for a game component the engine layer does not know.
    button("Pause", {700, 500, 60, 60}).gameObject().addComponent<BackButton>();
    EXPECT_TRUE(BackButton::pressObjectWith("BackButton"));
    EXPECT_EQ(pressed, std::vector<std::string>{"Pause"});
    // An unknown type name is an ordinary false result.
    EXPECT_FALSE(BackButton::pressObjectWith("NoSuchComponent"));
}

}  // namespace
}  // namespace bs
