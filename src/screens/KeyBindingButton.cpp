/*
 * Waits for a key after Rebind and hands it to ExtraSettings, with waiting_ deciding both whether
 * update listens and what show prints. Enabling or disabling the component clears the wait, and
 * the settings event refreshes the label.
 */
#include "screens/KeyBindingButton.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "screens/ClickSound.h"

void KeyBindingButton::fields(bs::FieldVisitor& v) {
    v.field("action", action);
    v.field("keyText", keyText);
}

void KeyBindingButton::onEnable() {
    ExtraSettings::changed.subscribe(this, &KeyBindingButton::show);
    waiting_ = false;
    show();
}

void KeyBindingButton::onDisable() {
    ExtraSettings::changed.unsubscribe(this, &KeyBindingButton::show);
    waiting_ = false;
}

bool KeyBindingButton::receiveMessage(std::string_view method, const std::string&) {
    if (method != "Rebind") return false;
    Rebind();
    return true;
}

void KeyBindingButton::Rebind() {
    playClickSound();
    waiting_ = true;
    // A key that went down in the frame of the click belongs to that frame, not to the new binding.
    armedFrame_ = bs::Time::frameCount();
    show();
}

void KeyBindingButton::update() {
    // A click in frame 100 starts listening in frame 101.
    if (!waiting_ || bs::Time::frameCount() <= armedFrame_) return;
    for (int k = 1; k < bs::kKeyCodeCount; ++k) {
        const auto key = static_cast<bs::KeyCode>(k);
        if (!ExtraSettings::bindable(key) || !bs::Input::getKeyDown(key)) continue;
        // A refused key leaves waiting_ set, and the loop goes on to the next key that went down.
        if (ExtraSettings::setBinding(action, key)) {
            waiting_ = false;
            // Comes after waiting_ is cleared, because a refresh while it was still true would
            // print "...".
            show();
            return;
        }
    }
}

void KeyBindingButton::show() {
    if (!keyText) return;
    keyText->text = waiting_ ? "..." : ExtraSettings::keyLabel(ExtraSettings::binding(action));
}
