/*
 * Receives menu button presses by name and runs the matching action. Play compares two stored
 * levels, read through the keys in parametrsProgress, and loads the battle if the chosen one is
 * open. Settings switches the panel and the backdrop together, and privacy passes on the
 * no-internet event.
 */
#include "screens/MenuUIController.h"

#include "battle/LevelRange.h"
#include "platform/core/Log.h"
#include "screens/BlackBack.h"
#include "screens/ClickSound.h"
#include "screens/InterstitialController.h"
#include "screens/ScreenMessages.h"
#include "services/CustomLevelLoader.h"

bs::Event<> MenuUIController::OnNoInternet;

void MenuUIController::fields(bs::FieldVisitor& v) {
    v.field("settingsPanel", settingsPanel);
    v.field("parametrsProgress", parametrsProgress);
}

bool MenuUIController::receiveMessage(std::string_view method, const std::string& argument) {
    if (method == "OnPlay") OnPlay();
    else if (method == "CheckLevel") CheckLevel();
    else if (method == "OnSettings") OnSettings(screenMessageFlag(argument));
    else if (method == "OnSound") OnSound();
    else if (method == "OnPrivacy") OnPrivacy();
    else return false;
    return true;
}

void MenuUIController::OnPlay() {
    // The click sounds even if CheckLevel loads nothing; a direct "CheckLevel" message plays none.
    CheckLevel();
    playClickSound();
}

void MenuUIController::CheckLevel() {
    if (!parametrsProgress) {
        bs::Log::error("MenuUIController on \"" + gameObject().name() + "\" has no ParametrsProgress");
        return;
    }
    const int passed = LevelRange::ReadLevel(parametrsProgress->KeyPassedLevel);
    const int current = LevelRange::ReadLevel(parametrsProgress->KeyCurrentLevel);
    // With 3 passed, a current level of 3 loads and a current level of 4 does nothing.
    if (passed >= current) CustomLevelLoader::LoadLevel("Game");
}

void MenuUIController::OnSettings(bool isActive) {
    // Requested on closing as well as on opening; InterstitialController decides whether enough
    // time has passed.
    InterstitialController::Show();
    playClickSound();
    if (BlackBack::Instance) BlackBack::Instance->OnActive(isActive);
    if (settingsPanel) settingsPanel->setActive(isActive);
}

void MenuUIController::OnSound() { playClickSound(); }

void MenuUIController::OnPrivacy() {
    playClickSound();
    openPrivacyOrRaise(OnNoInternet);
}
