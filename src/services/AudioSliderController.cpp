/*
 * Connects a volume slider and a button to stored settings. The slider's value arrives as text in
 * receiveMessage, is parsed there and saved by OnValueChanged, while the button writes the value
 * read in awake. The keys are built from typeLabel, so music and sound keep separate entries.
 */
#include "services/AudioSliderController.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"

void AudioSliderController::fields(bs::FieldVisitor& v) {
    v.field("type", type);
    v.field("audioButton", audioButton);
    v.field("savedVolume", savedVolume);
}

std::string AudioSliderController::typeLabel() const {
    return type == AudioTypes::Sound ? "Sound" : "Music";
}

void AudioSliderController::awake() {
    savedVolume = bs::Settings::getFloat("Saved " + typeLabel() + " Volume", 0.f);
    if (bs::Button* button = audioButton.get()) {
        button->onClick.subscribe(this, &AudioSliderController::OnAudioButton);
        // Remembers the button really subscribed to, so onDestroy leaves that one even if
        // audioButton has changed since.
        joinedButton_ = button;
    }
}

void AudioSliderController::onDestroy() {
    if (bs::Button* button = joinedButton_.get())
        button->onClick.unsubscribe(this, &AudioSliderController::OnAudioButton);
    joinedButton_.reset();
}

bool AudioSliderController::receiveMessage(std::string_view method, const std::string& argument) {
    if (method != "OnValueChanged") return false;
    float value = 0.f;
    const char* end = argument.data() + argument.size();
    const auto parsed = std::from_chars(argument.data(), end, value);
    // The whole text must be a number: "0.5" passes, while "0.5x" and an empty text are refused. A
    // refused value still counts as a handled message.
    if (parsed.ec != std::errc() || parsed.ptr != end) {
        bs::Log::warning("AudioSliderController on \"" + name() + "\": \"" + argument + "\" is not a volume");
        return true;
    }
    OnValueChanged(value);
    return true;
}

void AudioSliderController::OnValueChanged(float value) {
    bs::Settings::setFloat(typeLabel() + "Volume", value);
    bs::Settings::save();
}

void AudioSliderController::OnAudioButton() {
    bs::Settings::setFloat("Saved " + typeLabel() + " Volume", savedVolume);
}
