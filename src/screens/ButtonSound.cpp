/*
 * Flips the sound setting on each click and shows the sprite that matches it. OnClick() writes the
 * setting and ViewState() reads it back, so this component keeps no state of its own that could
 * drift from UserSettings.
 */
#include "screens/ButtonSound.h"

#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/UserSettings.h"

void ButtonSound::fields(bs::FieldVisitor& v) {
    v.field("soundButton", soundButton);
    v.field("imageButton", imageButton);
    v.field("activeButton", activeButton);
    v.field("deactiveButton", deactiveButton);
}

void ButtonSound::awake() {
    if (soundButton) soundButton->onClick.subscribe(this, &ButtonSound::OnClick);
    ViewState();
}

void ButtonSound::onDestroy() {
    if (soundButton) soundButton->onClick.unsubscribe(this, &ButtonSound::OnClick);
}

void ButtonSound::OnClick() {
    UserSettings::SetSoundEnabled(!UserSettings::IsSoundEnabled());
    // Reads the flag after the flip above, so switching from off to on stores 0.5.
    UserSettings::SetSoundVolume(UserSettings::IsSoundEnabled() ? 0.5f : 0.f);
    ViewState();
}

void ButtonSound::ViewState() {
    if (imageButton) imageButton->sprite = UserSettings::IsSoundEnabled() ? activeButton : deactiveButton;
}
