/*
 * Shows a notice when the menu or battle controller raises its event, and hides it by timer or by
 * a press. Init makes the first instance persistent, hides the panel and subscribes to the button;
 * a later copy destroys its own object instead.
 */
#include "screens/NoInternetPanel.h"

#include "platform/core/Fields.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Button.h"
#include "screens/ClickSound.h"
#include "screens/GameUIController.h"
#include "screens/MenuUIController.h"

bs::Ref<NoInternetPanel> NoInternetPanel::Instance;

void NoInternetPanel::fields(bs::FieldVisitor& v) { v.field("panelNotInternet", panelNotInternet); }

void NoInternetPanel::awake() { Init(); }

void NoInternetPanel::Init() {
    if (Instance && Instance.get() != this) {
        bs::Engine::current().destroy(gameObject());
        return;
    }
    bs::claimPersistentInstance(Instance, *this);
    if (panelNotInternet) panelNotInternet->setActive(false);
    // button_ prevents a second subscription if Init runs again, and gives onDestroy the button to
    // detach from.
    if (auto* button = getComponent<bs::Button>(); button && !button_) {
        button_ = bs::Ref<bs::Button>(button);
        button->onClick.subscribe(this, &NoInternetPanel::OnPress);
    }
}

void NoInternetPanel::onEnable() {
    MenuUIController::OnNoInternet.subscribe(this, &NoInternetPanel::OnNoInternet);
    GameUIController::OnNoInternet.subscribe(this, &NoInternetPanel::OnNoInternet);
}

void NoInternetPanel::onDisable() {
    MenuUIController::OnNoInternet.unsubscribe(this, &NoInternetPanel::OnNoInternet);
    GameUIController::OnNoInternet.unsubscribe(this, &NoInternetPanel::OnNoInternet);
}

void NoInternetPanel::onDestroy() {
    // Null for a rejected copy, which returned from Init before subscribing.
    if (button_) button_->onClick.unsubscribe(this, &NoInternetPanel::OnPress);
    bs::releaseInstance(Instance, *this);
}

void NoInternetPanel::OnNoInternet() {
    // Ends an earlier countdown: notices at 0 s and 2 s close the panel at 5 s, not at 3 s.
    stopAllRoutines();
    if (panelNotInternet) panelNotInternet->setActive(true);
    startRoutine(CloseLater());
    playClickSound();
}

bs::Routine NoInternetPanel::CloseLater() {
    co_await bs::Wait::realSeconds(DELAY_CLOSE_PANEL);
    if (panelNotInternet) panelNotInternet->setActive(false);
}

void NoInternetPanel::OnPress() {
    // A press does not stop the countdown, which later just hides a panel already hidden unless a
    // new notice has replaced it.
    if (panelNotInternet) panelNotInternet->setActive(false);
    playClickSound();
}
