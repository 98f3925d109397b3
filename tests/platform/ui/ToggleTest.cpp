/*
 * Checks that a toggle flips on a click, shows or hides its check mark to match, and tells
 * listeners. The scene stacks the mark over the toggle's own image and records notified values in
 * changes.
 */
#include "platform/ui/Toggle.h"

#include <vector>

#include "UiScene.h"
#include "platform/ui/Ui.h"

namespace bs {
namespace {

class ToggleScene : public test::UiScene {
public:
    ToggleScene() {
        toggleObject = &imageElement("Sound", {10, 10, 40, 40});
        check = imageElement("Check", {10, 10, 40, 40}, toggleObject).getComponent<Image>();
        toggle = &toggleObject->addComponent<Toggle>();
        toggle->graphic = check;
        toggle->onValueChanged.subscribe(this, 0, [this](bool on) { changes.push_back(on); });
    }
    GameObject* toggleObject = nullptr;
    Image* check = nullptr;
    Toggle* toggle = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleScene, AClickFlipsItAndTheCheckMarkFollows) {
    // The toggle starts on, so the first click turns it off.
    click({30, 30});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(Ui::press(*toggleObject))
        << "the toggle is hit through its own image, the check mark being off";
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ToggleScene, QuietSetAndNonInteractableClick) {
    // The mark follows a quiet set too, though nothing is recorded. The click below would switch
    // the toggle back on if it were interactable.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    toggle->interactable = false;
    click({30, 30});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace bs
