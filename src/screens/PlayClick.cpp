/*
 * Plays the shared click sound for a button, staying subscribed from awake() to onDestroy() rather
 * than from enable to disable.
 */
#include "screens/PlayClick.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "screens/ClickSound.h"

void PlayClick::awake() {
    auto* button = getComponent<bs::Button>();
    if (!button) {
        bs::Log::error("Объект " + gameObject().name() + " не имеет компонента Button");
        return;
    }
    button_ = bs::Ref<bs::Button>(button);
    button->onClick.subscribe(this, &PlayClick::OnClick);
}

void PlayClick::onDestroy() {
    // button_ stays empty when awake() found no button, so there is nothing to leave.
    if (button_) button_->onClick.unsubscribe(this, &PlayClick::OnClick);
}

void PlayClick::OnClick() { playClickSound(); }
