/*
 * Steps through the levels and redraws the chooser for the one selected. Init() sets both level
 * numbers from the stored progress, OnChange() moves currentNumber by one, and both end in
 * ViewLevel(), which stores the selection and updates panels, stars and labels. Level numbers
 * count from 0 throughout and gain 1 only for display.
 */
#include "screens/ControllerChangeLevel.h"

#include "battle/LevelRange.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ClickSound.h"
#include "screens/ScreenMessages.h"
#include "services/NumberText.h"
#include "services/PrefsHelper.h"

void ControllerChangeLevel::fields(bs::FieldVisitor& v) {
    v.field("parametrsProgress", parametrsProgress);
    v.field("maxNumber", maxNumber);
    v.field("currentNumber", currentNumber);
    v.field("passedLevelNumber", passedLevelNumber);
    v.field("lockPanel", lockPanel);
    v.field("unlockPanel", unlockPanel);
    v.field("textsNumberLevel", textsNumberLevel);
    v.field("imagesStars", imagesStars);
    v.field("spriteLockStar", spriteLockStar);
    v.field("spriteUnlockStar", spriteUnlockStar);
}

void ControllerChangeLevel::awake() { Init(); }

bool ControllerChangeLevel::receiveMessage(std::string_view method, const std::string& argument) {
    if (method != "OnChange") return false;
    OnChange(screenMessageFlag(argument));
    return true;
}

void ControllerChangeLevel::Init() {
    if (!parametrsProgress) {
        bs::Log::error("ControllerChangeLevel on \"" + gameObject().name() + "\" has no ParametrsProgress");
        return;
    }
    // Stored levels are read within their range, as the battle reads them.
    passedLevelNumber = LevelRange::ReadLevel(parametrsProgress->KeyPassedLevel);
    // Replaces whatever fields() loaded into currentNumber.
    currentNumber = passedLevelNumber;
    ViewLevel();
}

void ControllerChangeLevel::ViewLevel() {
    if (!parametrsProgress) return;
    // Stored before the lock is looked at, so a locked level on display is stored as well.
    PrefsHelper::SetInt(parametrsProgress->KeyCurrentLevel, currentNumber);
    // With passedLevelNumber 3, levels 0 to 2 are open with spriteUnlockStar, level 3 is open with
    // spriteLockStar, and 4 upwards are locked.
    const bool locked = passedLevelNumber < currentNumber;
    if (unlockPanel) unlockPanel->setActive(!locked);
    if (lockPanel) lockPanel->setActive(locked);
    // A locked level leaves the star sprites as they were.
    if (!locked) {
        const std::string& star = currentNumber < passedLevelNumber ? spriteUnlockStar : spriteLockStar;
        for (const auto& image : imagesStars)
            if (image) image->sprite = star;
    }
    const std::string shown = NumberText::formatInt(currentNumber + 1);
    for (const auto& label : textsNumberLevel)
        if (label) label->text = shown;
}

// The click sounds even at either end, where the number stays put. maxNumber itself can be
// reached, so the default 20 allows 0 to 20.
void ControllerChangeLevel::OnChange(bool isLeft) {
    playClickSound();
    if (isLeft) {
        if (currentNumber > 0) --currentNumber;
    } else if (currentNumber < maxNumber) {
        ++currentNumber;
    }
    ViewLevel();
}
