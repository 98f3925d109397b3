#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class Button;
}

// A volume slider of the settings screen. The slider's bound call "OnValueChanged" stores the value as
// the plain entry T + "Volume"; the button stores the value remembered under "Saved " + T + " Volume"
// (T is "Music" or "Sound").
class AudioSliderController : public bs::Component {
public:
    enum class AudioTypes : std::int32_t { Music = 0, Sound = 1 };

    AudioTypes type = AudioTypes::Music;
    bs::Ref<bs::Button> audioButton;
    float savedVolume = 0.f;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void OnValueChanged(float value);

private:
    std::string typeLabel() const;
    void OnAudioButton();

    bs::Ref<bs::Button> joinedButton_;
};

template <>
struct bs::EnumNames<AudioSliderController::AudioTypes> {
    static constexpr bs::EnumName list[] = {{"Music", 0}, {"Sound", 1}};
};
