/*
 * Drives a dropdown through simulated pointer input and checks its list, value, caption and change
 * events. The fixture builds one control with three options and records each reported value in a
 * vector, so a test can tell a silent change from an announced one. A click opens the list, the
 * row is then looked up by name, and a second click at its centre chooses it. Input takes effect
 * only when the world is stepped.
 */
#include "platform/ui/Dropdown.h"

#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

class DropdownScene : public test::UiScene {
public:
    DropdownScene() {
        go = &imageElement("Language", {300, 300, 200, 50});
        caption = &element("Label", {300, 300, 200, 50}, go).addComponent<Text>();
        dropdown = &go->addComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->options = {"English", "Русский", "Deutsch"};
        dropdown->onValueChanged.subscribe(this, 0, [this](int v) { changes.push_back(v); });
        world.step();
    }
    // Press and release each get their own step; set within one frame, the press would be
    // overwritten before the world saw it.
    void click(Vec2 p) {
        Input::setPointerPosition(p);
        Input::setPointerDown(true);
        world.step();
        Input::setPointerDown(false);
        world.step();
    }
    // Returns null while the list is closed or has no such row. The colon in the prefix keeps
    // "Item 1:" from matching "Item 10:", and the alive check passes over rows already destroyed
    // but still attached.
    GameObject* row(int i) const {
        GameObject* list = dropdown->list();
        if (!list) return nullptr;
        for (Transform* t : list->transform().children())
            if (t->gameObject().alive() && t->gameObject().name().rfind("Item " + std::to_string(i) + ":", 0) == 0)
                return &t->gameObject();
        return nullptr;
    }
    Vec2 centreOf(const GameObject& g) const { return g.getComponent<RectTransform>()->screenRect().center(); }

    GameObject* go = nullptr;
    Text* caption = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownScene, ACaptionShowsTheChosenOptionFromTheStart) {
    EXPECT_EQ(caption->text, "English");
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownScene, ClickingOpensTheListBelowAndARowChoosesItsOption) {
    click({400, 325});
    ASSERT_TRUE(dropdown->isExpanded());
    GameObject* second = row(1);
    ASSERT_NE(second, nullptr);
    // One row per option, under the control.
    EXPECT_NE(row(2), nullptr);
    // Screen y grows upwards, so the list's top edge must not rise above the control's bottom edge
    // at 300, give or take a pixel.
    EXPECT_LT(second->getComponent<RectTransform>()->screenRect().yMax(), 300.f + 1.f);
    EXPECT_EQ(second->getComponentInChildren<Text>()->text, "Русский");
    click(centreOf(*second));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(caption->text, "Русский");
    EXPECT_EQ(changes, std::vector<int>{1});
}

TEST_F(DropdownScene, ChoosingTheSameOptionAgainRaisesNothing) {
    click({400, 325});
    click(centreOf(*row(0)));
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(dropdown->isExpanded());
}

// The second dropdown is a witness: had the closing press passed through, it would have opened.
TEST_F(DropdownScene, APressOutsideTheListClosesItAndReachesNothingBelow) {
    GameObject& other = imageElement("Other", {600, 500, 100, 50});
    auto& otherDrop = other.addComponent<Dropdown>();
    otherDrop.options = {"a", "b"};
    click({400, 325});
    ASSERT_TRUE(dropdown->isExpanded());
    click({650, 525});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_FALSE(otherDrop.isExpanded()) << "the blocker took the press";
    EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(DropdownScene, NearTheBottomTheListOpensAboveTheControl) {
    go->getComponent<RectTransform>()->setScreenPosition({400, 40});
    click({400, 40});
    ASSERT_TRUE(dropdown->isExpanded());
    // The control is 50 high and centred on y = 40, so its top edge is at 65 and the list must
    // start there.
    EXPECT_GE(dropdown->list()->getComponent<RectTransform>()->screenRect().y, 65.f - 1.f);
}

TEST_F(DropdownScene, ValuesAreKeptWithinTheOptions) {
    dropdown->setValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->setValue(-3);
    EXPECT_EQ(dropdown->value(), 0);
    // The events carry the clamped values, not the 7 and -3 that were passed in.
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    dropdown->options.clear();
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->refreshShownValue();
    EXPECT_EQ(caption->text, "");
    click({400, 325});
    EXPECT_FALSE(dropdown->isExpanded()) << "nothing to choose from";
}

TEST_F(DropdownScene, DisablingOrDestroyingTheControlClosesItsList) {
    click({400, 325});
    ASSERT_TRUE(dropdown->isExpanded());
    go->setActive(false);
    // The list hangs under the canvas rather than under the control, so it would not vanish along
    // with it and has to be removed separately.
    world.step();
    EXPECT_EQ(world.find("Canvas/Dropdown List"), nullptr);
    go->setActive(true);
    click({400, 325});
    ASSERT_TRUE(dropdown->isExpanded());
    world.engine().destroy(*go);
    world.step();
    EXPECT_EQ(world.find("Canvas/Dropdown List"), nullptr);
    EXPECT_EQ(world.find("Canvas/Dropdown Blocker"), nullptr);
}

TEST_F(DropdownScene, ANonInteractableDropdownDoesNotOpen) {
    dropdown->interactable = false;
    click({400, 325});
    EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
}  // namespace bs
